// The comparison side of bench/phonetic.cpp: the same text of 1,000,000 Chinese characters
// (both GB2312 levels, drawn by the same xorshift sequence) converted by the npm package
// pinyin-pro, to toneless spelling and to initials. Usage: node phonetic-pinyin-pro.js DIR [OUT],
// where DIR holds node_modules/pinyin-pro (scripts/bench installs it into the build tree) and
// OUT, when given, receives the fastest times in milliseconds as JSON for scripts/bench's table.
"use strict";
const path = require("path");
const { pinyin } = require(path.resolve(process.argv[2], "node_modules", "pinyin-pro"));

function gb2312Characters() {
  const decoder = new TextDecoder("gbk", { fatal: true });
  const characters = [];
  for (let b0 = 0xb0; b0 <= 0xf7; b0++) {
    for (let b1 = 0xa1; b1 <= 0xfe; b1++) {
      if (b0 === 0xd7 && b1 > 0xf9) break;
      characters.push(decoder.decode(Uint8Array.of(b0, b1)));
    }
  }
  return characters;
}

function text() {
  const characters = gb2312Characters();
  const parts = new Array(1000000);
  let x = 2463534242;
  for (let i = 0; i < parts.length; i++) {
    x = (x ^ (x << 13)) >>> 0;
    x = (x ^ (x >>> 17)) >>> 0;
    x = (x ^ (x << 5)) >>> 0;
    parts[i] = characters[x % characters.length];
  }
  return parts.join("");
}

function checksum(s) {
  let hash = 2166136261;
  for (let i = 0; i < s.length; i++) hash = Math.imul(hash ^ s.charCodeAt(i), 16777619) >>> 0;
  return hash;
}

function best(label, convert, s) {
  convert(s.slice(0, 10000)); // warm-up
  let fastest = Infinity;
  for (let run = 0; run < 3; run++) {
    const start = process.hrtime.bigint();
    convert(s);
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e9);
  }
  console.log(`${label.padEnd(34)} ${(fastest * 1000).toFixed(0).padStart(7)} ms ` +
              `${(s.length / fastest / 1e6).toFixed(2).padStart(8)}M chars/s`);
  return fastest * 1000;
}

const s = text();
console.log(`pinyin-pro on ${s.length} characters, text_checksum=${checksum(s)}`);
const times = {
  spelling: best("spelling (toneType none)", (t) => pinyin(t, { toneType: "none" }), s),
  initials: best("initials (pattern first)", (t) => pinyin(t, { pattern: "first", toneType: "none", separator: "" }), s),
};
if (process.argv[3]) require("fs").writeFileSync(process.argv[3], JSON.stringify(times));
