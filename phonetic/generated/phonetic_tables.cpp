// Derived from Unihan_Readings.txt of the Unicode Character Database, version 15.0.0
// (the readings were reduced to toneless syllables and selected; see
// tools/phonetic-tables/generate.py). Generated: do not edit.
//
// UNICODE LICENSE: COPYRIGHT AND PERMISSION NOTICE
//
// © 2022 Unicode®, Inc.
// Unicode and the Unicode Logo are registered trademarks of Unicode, Inc. in the U.S. and other countries.
//
// Permission is hereby granted, free of charge, to any person obtaining a copy of the Unicode
// data files and any associated documentation (the "Data Files") or Unicode software and any
// associated documentation (the "Software") to deal in the Data Files or Software without
// restriction, including without limitation the rights to use, copy, modify, merge, publish,
// distribute, and/or sell copies of the Data Files or Software, and to permit persons to whom the
// Data Files or Software are furnished to do so, provided that either (a) this copyright and
// permission notice appear with all copies of the Data Files or Software, or (b) this copyright
// and permission notice appear in associated Documentation.
//
// THE DATA FILES AND SOFTWARE ARE PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
// IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A
// PARTICULAR PURPOSE AND NONINFRINGEMENT OF THIRD PARTY RIGHTS. IN NO EVENT SHALL THE COPYRIGHT
// HOLDER OR HOLDERS INCLUDED IN THIS NOTICE BE LIABLE FOR ANY CLAIM, OR ANY SPECIAL INDIRECT OR
// CONSEQUENTIAL DAMAGES, OR ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS,
// WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN
// CONNECTION WITH THE USE OR PERFORMANCE OF THE DATA FILES OR SOFTWARE.
//
// Except as contained in this notice, the name of a copyright holder shall not be used in
// advertising or otherwise to promote the sale, use or other dealings in these Data Files or
// Software without prior written authorization of the copyright holder.

#include "phonetic/phonetic_data.h"

namespace kavrin::pova::common::phonetic_data {

// The character code of the first character of each syllable group of level 1.
const std::int32_t kSyllableStartCodes[kSyllableGroupCount] = {
    -20319, -20317, -20304, -20295, -20292, -20283, -20265, -20257, -20242, -20230, -20051,
    -20036, -20032, -20026, -20002, -19990, -19986, -19982, -19976, -19805, -19786, -19775,
    -19774, -19763, -19756, -19751, -19746, -19741, -19739, -19728, -19725, -19715, -19540,
    -19531, -19525, -19515, -19500, -19484, -19479, -19467, -19289, -19288, -19281, -19275,
    -19270, -19263, -19261, -19249, -19243, -19242, -19238, -19235, -19227, -19224, -19218,
    -19212, -19038, -19023, -19018, -19006, -19003, -18996, -18977, -18961, -18952, -18783,
    -18774, -18773, -18763, -18755, -18741, -18735, -18731, -18722, -18710, -18697, -18696,
    -18526, -18518, -18501, -18490, -18478, -18463, -18448, -18447, -18446, -18239, -18237,
    -18231, -18220, -18211, -18201, -18184, -18183, -18181, -18012, -17997, -17988, -17970,
    -17964, -17961, -17950, -17947, -17931, -17928, -17922, -17759, -17752, -17733, -17730,
    -17721, -17703, -17701, -17697, -17692, -17683, -17676, -17496, -17487, -17482, -17468,
    -17454, -17433, -17427, -17417, -17202, -17185, -16983, -16970, -16942, -16915, -16733,
    -16708, -16706, -16689, -16664, -16657, -16647, -16474, -16470, -16465, -16459, -16452,
    -16448, -16433, -16429, -16427, -16423, -16419, -16412, -16407, -16403, -16401, -16393,
    -16220, -16216, -16212, -16205, -16202, -16187, -16180, -16171, -16169, -16158, -16155,
    -15959, -15958, -15944, -15933, -15920, -15915, -15903, -15889, -15878, -15707, -15701,
    -15681, -15667, -15661, -15659, -15652, -15640, -15631, -15625, -15454, -15448, -15436,
    -15435, -15419, -15416, -15408, -15394, -15385, -15377, -15375, -15369, -15363, -15362,
    -15183, -15180, -15165, -15158, -15153, -15150, -15149, -15144, -15143, -15141, -15140,
    -15139, -15128, -15121, -15119, -15117, -15110, -15109, -14941, -14937, -14933, -14930,
    -14929, -14928, -14926, -14922, -14921, -14914, -14908, -14902, -14894, -14889, -14882,
    -14873, -14871, -14857, -14678, -14674, -14670, -14668, -14663, -14654, -14645, -14630,
    -14594, -14429, -14407, -14399, -14384, -14379, -14368, -14355, -14353, -14345, -14170,
    -14159, -14151, -14149, -14145, -14140, -14137, -14135, -14125, -14123, -14122, -14112,
    -14109, -14099, -14097, -14094, -14092, -14090, -14087, -14083, -13917, -13914, -13910,
    -13907, -13906, -13905, -13896, -13894, -13878, -13870, -13859, -13847, -13831, -13658,
    -13611, -13601, -13406, -13404, -13400, -13398, -13395, -13391, -13387, -13383, -13367,
    -13359, -13355, -13343, -13340, -13329, -13326, -13318, -13147, -13138, -13120, -13107,
    -13096, -13095, -13091, -13076, -13068, -13063, -13060, -12888, -12875, -12871, -12860,
    -12858, -12852, -12849, -12838, -12831, -12829, -12812, -12802, -12607, -12597, -12594,
    -12585, -12556, -12359, -12346, -12320, -12300, -12120, -12099, -12089, -12074, -12067,
    -12058, -12039, -11867, -11861, -11847, -11831, -11798, -11781, -11604, -11589, -11536,
    -11358, -11340, -11339, -11324, -11304, -11097, -11077, -11067, -11055, -11052, -11045,
    -11041, -11038, -11024, -11020, -11019, -11018, -11014, -10838, -10832, -10815, -10800,
    -10790, -10780, -10764, -10587, -10544, -10533, -10519, -10331, -10329, -10328, -10322,
    -10315, -10309, -10307, -10296, -10281, -10274, -10270, -10262, -10260, -10256, -10254,
};

// The syllable of each group, parallel to kSyllableStartCodes.
const char* const kSyllables[kSyllableGroupCount] = {
    "a", "ai", "an", "ang", "ao", "ba", "bai", "ban", "bang", "bao",
    "bei", "ben", "beng", "bi", "bian", "biao", "bie", "bin", "bing", "bo",
    "bu", "ca", "cai", "can", "cang", "cao", "ce", "ceng", "cha", "chai",
    "chan", "chang", "chao", "che", "chen", "cheng", "chi", "chong", "chou", "chu",
    "chuai", "chuan", "chuang", "chui", "chun", "chuo", "ci", "cong", "cou", "cu",
    "cuan", "cui", "cun", "cuo", "da", "dai", "dan", "dang", "dao", "de",
    "deng", "di", "dian", "diao", "die", "ding", "diu", "dong", "dou", "du",
    "duan", "dui", "dun", "duo", "e", "en", "er", "fa", "fan", "fang",
    "fei", "fen", "feng", "fo", "fou", "fu", "ga", "gai", "gan", "gang",
    "gao", "ge", "gei", "gen", "geng", "gong", "gou", "gu", "gua", "guai",
    "guan", "guang", "gui", "gun", "guo", "ha", "hai", "han", "hang", "hao",
    "he", "hei", "hen", "heng", "hong", "hou", "hu", "hua", "huai", "huan",
    "huang", "hui", "hun", "huo", "ji", "jia", "jian", "jiang", "jiao", "jie",
    "jin", "jing", "jiong", "jiu", "ju", "juan", "jue", "jun", "ka", "kai",
    "kan", "kang", "kao", "ke", "ken", "keng", "kong", "kou", "ku", "kua",
    "kuai", "kuan", "kuang", "kui", "kun", "kuo", "la", "lai", "lan", "lang",
    "lao", "le", "lei", "leng", "li", "lia", "lian", "liang", "liao", "lie",
    "lin", "ling", "liu", "long", "lou", "lu", "lv", "luan", "lve", "lun",
    "luo", "ma", "mai", "man", "mang", "mao", "me", "mei", "men", "meng",
    "mi", "mian", "miao", "mie", "min", "ming", "miu", "mo", "mou", "mu",
    "na", "nai", "nan", "nang", "nao", "ne", "nei", "nen", "neng", "ni",
    "nian", "niang", "niao", "nie", "nin", "ning", "niu", "nong", "nu", "nv",
    "nuan", "nve", "nuo", "o", "ou", "pa", "pai", "pan", "pang", "pao",
    "pei", "pen", "peng", "pi", "pian", "piao", "pie", "pin", "ping", "po",
    "pu", "qi", "qia", "qian", "qiang", "qiao", "qie", "qin", "qing", "qiong",
    "qiu", "qu", "quan", "que", "qun", "ran", "rang", "rao", "re", "ren",
    "reng", "ri", "rong", "rou", "ru", "ruan", "rui", "run", "ruo", "sa",
    "sai", "san", "sang", "sao", "se", "sen", "seng", "sha", "shai", "shan",
    "shang", "shao", "she", "shen", "sheng", "shi", "shou", "shu", "shua", "shuai",
    "shuan", "shuang", "shui", "shun", "shuo", "si", "song", "sou", "su", "suan",
    "sui", "sun", "suo", "ta", "tai", "tan", "tang", "tao", "te", "teng",
    "ti", "tian", "tiao", "tie", "ting", "tong", "tou", "tu", "tuan", "tui",
    "tun", "tuo", "wa", "wai", "wan", "wang", "wei", "wen", "weng", "wo",
    "wu", "xi", "xia", "xian", "xiang", "xiao", "xie", "xin", "xing", "xiong",
    "xiu", "xu", "xuan", "xue", "xun", "ya", "yan", "yang", "yao", "ye",
    "yi", "yin", "ying", "yo", "yong", "you", "yu", "yuan", "yue", "yun",
    "za", "zai", "zan", "zang", "zao", "ze", "zei", "zen", "zeng", "zha",
    "zhai", "zhan", "zhang", "zhao", "zhe", "zhen", "zheng", "zhi", "zhong", "zhou",
    "zhu", "zhua", "zhuai", "zhuan", "zhuang", "zhui", "zhun", "zhuo", "zi", "zong",
    "zou", "zu", "zuan", "zui", "zun", "zuo",
};

// Every level-2 character, in code-page order; ten to a row, shown at the row's end.
const char16_t kLevelTwoCharacters[kLevelTwoCount] = {
    u'\u4E8D', u'\u4E0C', u'\u5140', u'\u4E10', u'\u5EFF', u'\u5345', u'\u4E15', u'\u4E98', u'\u4E1E', u'\u9B32',  // 亍丌兀丐廿卅丕亘丞鬲
    u'\u5B6C', u'\u5669', u'\u4E28', u'\u79BA', u'\u4E3F', u'\u5315', u'\u4E47', u'\u592D', u'\u723B', u'\u536E',  // 孬噩丨禺丿匕乇夭爻卮
    u'\u6C10', u'\u56DF', u'\u80E4', u'\u9997', u'\u6BD3', u'\u777E', u'\u9F17', u'\u4E36', u'\u4E9F', u'\u9F10',  // 氐囟胤馗毓睾鼗丶亟鼐
    u'\u4E5C', u'\u4E69', u'\u4E93', u'\u8288', u'\u5B5B', u'\u556C', u'\u560F', u'\u4EC4', u'\u538D', u'\u539D',  // 乜乩亓芈孛啬嘏仄厍厝
    u'\u53A3', u'\u53A5', u'\u53AE', u'\u9765', u'\u8D5D', u'\u531A', u'\u53F5', u'\u5326', u'\u532E', u'\u533E',  // 厣厥厮靥赝匚叵匦匮匾
    u'\u8D5C', u'\u5366', u'\u5363', u'\u5202', u'\u5208', u'\u520E', u'\u522D', u'\u5233', u'\u523F', u'\u5240',  // 赜卦卣刂刈刎刭刳刿剀
    u'\u524C', u'\u525E', u'\u5261', u'\u525C', u'\u84AF', u'\u527D', u'\u5282', u'\u5281', u'\u5290', u'\u5293',  // 剌剞剡剜蒯剽劂劁劐劓
    u'\u5182', u'\u7F54', u'\u4EBB', u'\u4EC3', u'\u4EC9', u'\u4EC2', u'\u4EE8', u'\u4EE1', u'\u4EEB', u'\u4EDE',  // 冂罔亻仃仉仂仨仡仫仞
    u'\u4F1B', u'\u4EF3', u'\u4F22', u'\u4F64', u'\u4EF5', u'\u4F25', u'\u4F27', u'\u4F09', u'\u4F2B', u'\u4F5E',  // 伛仳伢佤仵伥伧伉伫佞
    u'\u4F67', u'\u6538', u'\u4F5A', u'\u4F5D', u'\u4F5F', u'\u4F57', u'\u4F32', u'\u4F3D', u'\u4F76', u'\u4F74',  // 佧攸佚佝佟佗伲伽佶佴
    u'\u4F91', u'\u4F89', u'\u4F83', u'\u4F8F', u'\u4F7E', u'\u4F7B', u'\u4FAA', u'\u4F7C', u'\u4FAC', u'\u4F94',  // 侑侉侃侏佾佻侪佼侬侔
    u'\u4FE6', u'\u4FE8', u'\u4FEA', u'\u4FC5', u'\u4FDA', u'\u4FE3', u'\u4FDC', u'\u4FD1', u'\u4FDF', u'\u4FF8',  // 俦俨俪俅俚俣俜俑俟俸
    u'\u5029', u'\u504C', u'\u4FF3', u'\u502C', u'\u500F', u'\u502E', u'\u502D', u'\u4FFE', u'\u501C', u'\u500C',  // 倩偌俳倬倏倮倭俾倜倌
    u'\u5025', u'\u5028', u'\u507E', u'\u5043', u'\u5055', u'\u5048', u'\u504E', u'\u506C', u'\u507B', u'\u50A5',  // 倥倨偾偃偕偈偎偬偻傥
    u'\u50A7', u'\u50A9', u'\u50BA', u'\u50D6', u'\u5106', u'\u50ED', u'\u50EC', u'\u50E6', u'\u50EE', u'\u5107',  // 傧傩傺僖儆僭僬僦僮儇
    u'\u510B', u'\u4EDD', u'\u6C3D', u'\u4F58', u'\u4F65', u'\u4FCE', u'\u9FA0', u'\u6C46', u'\u7C74', u'\u516E',  // 儋仝氽佘佥俎龠汆籴兮
    u'\u5DFD', u'\u9EC9', u'\u9998', u'\u5181', u'\u5914', u'\u52F9', u'\u530D', u'\u8A07', u'\u5310', u'\u51EB',  // 巽黉馘冁夔勹匍訇匐凫
    u'\u5919', u'\u5155', u'\u4EA0', u'\u5156', u'\u4EB3', u'\u886E', u'\u88A4', u'\u4EB5', u'\u8114', u'\u88D2',  // 夙兕亠兖亳衮袤亵脔裒
    u'\u7980', u'\u5B34', u'\u8803', u'\u7FB8', u'\u51AB', u'\u51B1', u'\u51BD', u'\u51BC', u'\u51C7', u'\u5196',  // 禀嬴蠃羸冫冱冽冼凇冖
    u'\u51A2', u'\u51A5', u'\u8BA0', u'\u8BA6', u'\u8BA7', u'\u8BAA', u'\u8BB4', u'\u8BB5', u'\u8BB7', u'\u8BC2',  // 冢冥讠讦讧讪讴讵讷诂
    u'\u8BC3', u'\u8BCB', u'\u8BCF', u'\u8BCE', u'\u8BD2', u'\u8BD3', u'\u8BD4', u'\u8BD6', u'\u8BD8', u'\u8BD9',  // 诃诋诏诎诒诓诔诖诘诙
    u'\u8BDC', u'\u8BDF', u'\u8BE0', u'\u8BE4', u'\u8BE8', u'\u8BE9', u'\u8BEE', u'\u8BF0', u'\u8BF3', u'\u8BF6',  // 诜诟诠诤诨诩诮诰诳诶
    u'\u8BF9', u'\u8BFC', u'\u8BFF', u'\u8C00', u'\u8C02', u'\u8C04', u'\u8C07', u'\u8C0C', u'\u8C0F', u'\u8C11',  // 诹诼诿谀谂谄谇谌谏谑
    u'\u8C12', u'\u8C14', u'\u8C15', u'\u8C16', u'\u8C19', u'\u8C1B', u'\u8C18', u'\u8C1D', u'\u8C1F', u'\u8C20',  // 谒谔谕谖谙谛谘谝谟谠
    u'\u8C21', u'\u8C25', u'\u8C27', u'\u8C2A', u'\u8C2B', u'\u8C2E', u'\u8C2F', u'\u8C32', u'\u8C33', u'\u8C35',  // 谡谥谧谪谫谮谯谲谳谵
    u'\u8C36', u'\u5369', u'\u537A', u'\u961D', u'\u9622', u'\u9621', u'\u9631', u'\u962A', u'\u963D', u'\u963C',  // 谶卩卺阝阢阡阱阪阽阼
    u'\u9642', u'\u9649', u'\u9654', u'\u965F', u'\u9667', u'\u966C', u'\u9672', u'\u9674', u'\u9688', u'\u968D',  // 陂陉陔陟陧陬陲陴隈隍
    u'\u9697', u'\u96B0', u'\u9097', u'\u909B', u'\u909D', u'\u9099', u'\u90AC', u'\u90A1', u'\u90B4', u'\u90B3',  // 隗隰邗邛邝邙邬邡邴邳
    u'\u90B6', u'\u90BA', u'\u90B8', u'\u90B0', u'\u90CF', u'\u90C5', u'\u90BE', u'\u90D0', u'\u90C4', u'\u90C7',  // 邶邺邸邰郏郅邾郐郄郇
    u'\u90D3', u'\u90E6', u'\u90E2', u'\u90DC', u'\u90D7', u'\u90DB', u'\u90EB', u'\u90EF', u'\u90FE', u'\u9104',  // 郓郦郢郜郗郛郫郯郾鄄
    u'\u9122', u'\u911E', u'\u9123', u'\u9131', u'\u912F', u'\u9139', u'\u9143', u'\u9146', u'\u520D', u'\u5942',  // 鄢鄞鄣鄱鄯鄹酃酆刍奂
    u'\u52A2', u'\u52AC', u'\u52AD', u'\u52BE', u'\u54FF', u'\u52D0', u'\u52D6', u'\u52F0', u'\u53DF', u'\u71EE',  // 劢劬劭劾哿勐勖勰叟燮
    u'\u77CD', u'\u5EF4', u'\u51F5', u'\u51FC', u'\u9B2F', u'\u53B6', u'\u5F01', u'\u755A', u'\u5DEF', u'\u574C',  // 矍廴凵凼鬯厶弁畚巯坌
    u'\u57A9', u'\u57A1', u'\u587E', u'\u58BC', u'\u58C5', u'\u58D1', u'\u5729', u'\u572C', u'\u572A', u'\u5733',  // 垩垡塾墼壅壑圩圬圪圳
    u'\u5739', u'\u572E', u'\u572F', u'\u575C', u'\u573B', u'\u5742', u'\u5769', u'\u5785', u'\u576B', u'\u5786',  // 圹圮圯坜圻坂坩垅坫垆
    u'\u577C', u'\u577B', u'\u5768', u'\u576D', u'\u5776', u'\u5773', u'\u57AD', u'\u57A4', u'\u578C', u'\u57B2',  // 坼坻坨坭坶坳垭垤垌垲
    u'\u57CF', u'\u57A7', u'\u57B4', u'\u5793', u'\u57A0', u'\u57D5', u'\u57D8', u'\u57DA', u'\u57D9', u'\u57D2',  // 埏垧垴垓垠埕埘埚埙埒
    u'\u57B8', u'\u57F4', u'\u57EF', u'\u57F8', u'\u57E4', u'\u57DD', u'\u580B', u'\u580D', u'\u57FD', u'\u57ED',  // 垸埴埯埸埤埝堋堍埽埭
    u'\u5800', u'\u581E', u'\u5819', u'\u5844', u'\u5820', u'\u5865', u'\u586C', u'\u5881', u'\u5889', u'\u589A',  // 堀堞堙塄堠塥塬墁墉墚
    u'\u5880', u'\u99A8', u'\u9F19', u'\u61FF', u'\u8279', u'\u827D', u'\u827F', u'\u828F', u'\u828A', u'\u82A8',  // 墀馨鼙懿艹艽艿芏芊芨
    u'\u8284', u'\u828E', u'\u8291', u'\u8297', u'\u8299', u'\u82AB', u'\u82B8', u'\u82BE', u'\u82B0', u'\u82C8',  // 芄芎芑芗芙芫芸芾芰苈
    u'\u82CA', u'\u82E3', u'\u8298', u'\u82B7', u'\u82AE', u'\u82CB', u'\u82CC', u'\u82C1', u'\u82A9', u'\u82B4',  // 苊苣芘芷芮苋苌苁芩芴
    u'\u82A1', u'\u82AA', u'\u829F', u'\u82C4', u'\u82CE', u'\u82A4', u'\u82E1', u'\u8309', u'\u82F7', u'\u82E4',  // 芡芪芟苄苎芤苡茉苷苤
    u'\u830F', u'\u8307', u'\u82DC', u'\u82F4', u'\u82D2', u'\u82D8', u'\u830C', u'\u82FB', u'\u82D3', u'\u8311',  // 茏茇苜苴苒苘茌苻苓茑
    u'\u831A', u'\u8306', u'\u8314', u'\u8315', u'\u82E0', u'\u82D5', u'\u831C', u'\u8351', u'\u835B', u'\u835C',  // 茚茆茔茕苠苕茜荑荛荜
    u'\u8308', u'\u8392', u'\u833C', u'\u8334', u'\u8331', u'\u839B', u'\u835E', u'\u832F', u'\u834F', u'\u8347',  // 茈莒茼茴茱莛荞茯荏荇
    u'\u8343', u'\u835F', u'\u8340', u'\u8317', u'\u8360', u'\u832D', u'\u833A', u'\u8333', u'\u8366', u'\u8365',  // 荃荟荀茗荠茭茺茳荦荥
    u'\u8368', u'\u831B', u'\u8369', u'\u836C', u'\u836A', u'\u836D', u'\u836E', u'\u83B0', u'\u8378', u'\u83B3',  // 荨茛荩荬荪荭荮莰荸莳
    u'\u83B4', u'\u83A0', u'\u83AA', u'\u8393', u'\u839C', u'\u8385', u'\u837C', u'\u83B6', u'\u83A9', u'\u837D',  // 莴莠莪莓莜莅荼莶莩荽
    u'\u83B8', u'\u837B', u'\u8398', u'\u839E', u'\u83A8', u'\u83BA', u'\u83BC', u'\u83C1', u'\u8401', u'\u83E5',  // 莸荻莘莞莨莺莼菁萁菥
    u'\u83D8', u'\u5807', u'\u8418', u'\u840B', u'\u83DD', u'\u83FD', u'\u83D6', u'\u841C', u'\u8438', u'\u8411',  // 菘堇萘萋菝菽菖萜萸萑
    u'\u8406', u'\u83D4', u'\u83DF', u'\u840F', u'\u8403', u'\u83F8', u'\u83F9', u'\u83EA', u'\u83C5', u'\u83C0',  // 萆菔菟萏萃菸菹菪菅菀
    u'\u8426', u'\u83F0', u'\u83E1', u'\u845C', u'\u8451', u'\u845A', u'\u8459', u'\u8473', u'\u8487', u'\u8488',  // 萦菰菡葜葑葚葙葳蒇蒈
    u'\u847A', u'\u8489', u'\u8478', u'\u843C', u'\u8446', u'\u8469', u'\u8476', u'\u848C', u'\u848E', u'\u8431',  // 葺蒉葸萼葆葩葶蒌蒎萱
    u'\u846D', u'\u84C1', u'\u84CD', u'\u84D0', u'\u84E6', u'\u84BD', u'\u84D3', u'\u84CA', u'\u84BF', u'\u84BA',  // 葭蓁蓍蓐蓦蒽蓓蓊蒿蒺
    u'\u84E0', u'\u84A1', u'\u84B9', u'\u84B4', u'\u8497', u'\u84E5', u'\u84E3', u'\u850C', u'\u750D', u'\u8538',  // 蓠蒡蒹蒴蒗蓥蓣蔌甍蔸
    u'\u84F0', u'\u8539', u'\u851F', u'\u853A', u'\u8556', u'\u853B', u'\u84FF', u'\u84FC', u'\u8559', u'\u8548',  // 蓰蔹蔟蔺蕖蔻蓿蓼蕙蕈
    u'\u8568', u'\u8564', u'\u855E', u'\u857A', u'\u77A2', u'\u8543', u'\u8572', u'\u857B', u'\u85A4', u'\u85A8',  // 蕨蕤蕞蕺瞢蕃蕲蕻薤薨
    u'\u8587', u'\u858F', u'\u8579', u'\u85AE', u'\u859C', u'\u8585', u'\u85B9', u'\u85B7', u'\u85B0', u'\u85D3',  // 薇薏蕹薮薜薅薹薷薰藓
    u'\u85C1', u'\u85DC', u'\u85FF', u'\u8627', u'\u8605', u'\u8629', u'\u8616', u'\u863C', u'\u5EFE', u'\u5F08',  // 藁藜藿蘧蘅蘩蘖蘼廾弈
    u'\u593C', u'\u5941', u'\u8037', u'\u5955', u'\u595A', u'\u5958', u'\u530F', u'\u5C22', u'\u5C25', u'\u5C2C',  // 夼奁耷奕奚奘匏尢尥尬
    u'\u5C34', u'\u624C', u'\u626A', u'\u629F', u'\u62BB', u'\u62CA', u'\u62DA', u'\u62D7', u'\u62EE', u'\u6322',  // 尴扌扪抟抻拊拚拗拮挢
    u'\u62F6', u'\u6339', u'\u634B', u'\u6343', u'\u63AD', u'\u63F6', u'\u6371', u'\u637A', u'\u638E', u'\u63B4',  // 拶挹捋捃掭揶捱捺掎掴
    u'\u636D', u'\u63AC', u'\u638A', u'\u6369', u'\u63AE', u'\u63BC', u'\u63F2', u'\u63F8', u'\u63E0', u'\u63FF',  // 捭掬掊捩掮掼揲揸揠揿
    u'\u63C4', u'\u63DE', u'\u63CE', u'\u6452', u'\u63C6', u'\u63BE', u'\u6445', u'\u6441', u'\u640B', u'\u641B',  // 揄揞揎摒揆掾摅摁搋搛
    u'\u6420', u'\u640C', u'\u6426', u'\u6421', u'\u645E', u'\u6484', u'\u646D', u'\u6496', u'\u647A', u'\u64B7',  // 搠搌搦搡摞撄摭撖摺撷
    u'\u64B8', u'\u6499', u'\u64BA', u'\u64C0', u'\u64D0', u'\u64D7', u'\u64E4', u'\u64E2', u'\u6509', u'\u6525',  // 撸撙撺擀擐擗擤擢攉攥
    u'\u652E', u'\u5F0B', u'\u5FD2', u'\u7519', u'\u5F11', u'\u535F', u'\u53F1', u'\u53FD', u'\u53E9', u'\u53E8',  // 攮弋忒甙弑卟叱叽叩叨
    u'\u53FB', u'\u5412', u'\u5416', u'\u5406', u'\u544B', u'\u5452', u'\u5453', u'\u5454', u'\u5456', u'\u5443',  // 叻吒吖吆呋呒呓呔呖呃
    u'\u5421', u'\u5457', u'\u5459', u'\u5423', u'\u5432', u'\u5482', u'\u5494', u'\u5477', u'\u5471', u'\u5464',  // 吡呗呙吣吲咂咔呷呱呤
    u'\u549A', u'\u549B', u'\u5484', u'\u5476', u'\u5466', u'\u549D', u'\u54D0', u'\u54AD', u'\u54C2', u'\u54B4',  // 咚咛咄呶呦咝哐咭哂咴
    u'\u54D2', u'\u54A7', u'\u54A6', u'\u54D3', u'\u54D4', u'\u5472', u'\u54A3', u'\u54D5', u'\u54BB', u'\u54BF',  // 哒咧咦哓哔呲咣哕咻咿
    u'\u54CC', u'\u54D9', u'\u54DA', u'\u54DC', u'\u54A9', u'\u54AA', u'\u54A4', u'\u54DD', u'\u54CF', u'\u54DE',  // 哌哙哚哜咩咪咤哝哏哞
    u'\u551B', u'\u54E7', u'\u5520', u'\u54FD', u'\u5514', u'\u54F3', u'\u5522', u'\u5523', u'\u550F', u'\u5511',  // 唛哧唠哽唔哳唢唣唏唑
    u'\u5527', u'\u552A', u'\u5567', u'\u558F', u'\u55B5', u'\u5549', u'\u556D', u'\u5541', u'\u5555', u'\u553F',  // 唧唪啧喏喵啉啭啁啕唿
    u'\u5550', u'\u553C', u'\u5537', u'\u5556', u'\u5575', u'\u5576', u'\u5577', u'\u5533', u'\u5530', u'\u555C',  // 啐唼唷啖啵啶啷唳唰啜
    u'\u558B', u'\u55D2', u'\u5583', u'\u55B1', u'\u55B9', u'\u5588', u'\u5581', u'\u559F', u'\u557E', u'\u55D6',  // 喋嗒喃喱喹喈喁喟啾嗖
    u'\u5591', u'\u557B', u'\u55DF', u'\u55BD', u'\u55BE', u'\u5594', u'\u5599', u'\u55EA', u'\u55F7', u'\u55C9',  // 喑啻嗟喽喾喔喙嗪嗷嗉
    u'\u561F', u'\u55D1', u'\u55EB', u'\u55EC', u'\u55D4', u'\u55E6', u'\u55DD', u'\u55C4', u'\u55EF', u'\u55E5',  // 嘟嗑嗫嗬嗔嗦嗝嗄嗯嗥
    u'\u55F2', u'\u55F3', u'\u55CC', u'\u55CD', u'\u55E8', u'\u55F5', u'\u55E4', u'\u8F94', u'\u561E', u'\u5608',  // 嗲嗳嗌嗍嗨嗵嗤辔嘞嘈
    u'\u560C', u'\u5601', u'\u5624', u'\u5623', u'\u55FE', u'\u5600', u'\u5627', u'\u562D', u'\u5658', u'\u5639',  // 嘌嘁嘤嘣嗾嘀嘧嘭噘嘹
    u'\u5657', u'\u562C', u'\u564D', u'\u5662', u'\u5659', u'\u565C', u'\u564C', u'\u5654', u'\u5686', u'\u5664',  // 噗嘬噍噢噙噜噌噔嚆噤
    u'\u5671', u'\u566B', u'\u567B', u'\u567C', u'\u5685', u'\u5693', u'\u56AF', u'\u56D4', u'\u56D7', u'\u56DD',  // 噱噫噻噼嚅嚓嚯囔囗囝
    u'\u56E1', u'\u56F5', u'\u56EB', u'\u56F9', u'\u56FF', u'\u5704', u'\u570A', u'\u5709', u'\u571C', u'\u5E0F',  // 囡囵囫囹囿圄圊圉圜帏
    u'\u5E19', u'\u5E14', u'\u5E11', u'\u5E31', u'\u5E3B', u'\u5E3C', u'\u5E37', u'\u5E44', u'\u5E54', u'\u5E5B',  // 帙帔帑帱帻帼帷幄幔幛
    u'\u5E5E', u'\u5E61', u'\u5C8C', u'\u5C7A', u'\u5C8D', u'\u5C90', u'\u5C96', u'\u5C88', u'\u5C98', u'\u5C99',  // 幞幡岌屺岍岐岖岈岘岙
    u'\u5C91', u'\u5C9A', u'\u5C9C', u'\u5CB5', u'\u5CA2', u'\u5CBD', u'\u5CAC', u'\u5CAB', u'\u5CB1', u'\u5CA3',  // 岑岚岜岵岢岽岬岫岱岣
    u'\u5CC1', u'\u5CB7', u'\u5CC4', u'\u5CD2', u'\u5CE4', u'\u5CCB', u'\u5CE5', u'\u5D02', u'\u5D03', u'\u5D27',  // 峁岷峄峒峤峋峥崂崃崧
    u'\u5D26', u'\u5D2E', u'\u5D24', u'\u5D1E', u'\u5D06', u'\u5D1B', u'\u5D58', u'\u5D3E', u'\u5D34', u'\u5D3D',  // 崦崮崤崞崆崛嵘崾崴崽
    u'\u5D6C', u'\u5D5B', u'\u5D6F', u'\u5D5D', u'\u5D6B', u'\u5D4B', u'\u5D4A', u'\u5D69', u'\u5D74', u'\u5D82',  // 嵬嵛嵯嵝嵫嵋嵊嵩嵴嶂
    u'\u5D99', u'\u5D9D', u'\u8C73', u'\u5DB7', u'\u5DC5', u'\u5F73', u'\u5F77', u'\u5F82', u'\u5F87', u'\u5F89',  // 嶙嶝豳嶷巅彳彷徂徇徉
    u'\u5F8C', u'\u5F95', u'\u5F99', u'\u5F9C', u'\u5FA8', u'\u5FAD', u'\u5FB5', u'\u5FBC', u'\u8862', u'\u5F61',  // 後徕徙徜徨徭徵徼衢彡
    u'\u72AD', u'\u72B0', u'\u72B4', u'\u72B7', u'\u72B8', u'\u72C3', u'\u72C1', u'\u72CE', u'\u72CD', u'\u72D2',  // 犭犰犴犷犸狃狁狎狍狒
    u'\u72E8', u'\u72EF', u'\u72E9', u'\u72F2', u'\u72F4', u'\u72F7', u'\u7301', u'\u72F3', u'\u7303', u'\u72FA',  // 狨狯狩狲狴狷猁狳猃狺
    u'\u72FB', u'\u7317', u'\u7313', u'\u7321', u'\u730A', u'\u731E', u'\u731D', u'\u7315', u'\u7322', u'\u7339',  // 狻猗猓猡猊猞猝猕猢猹
    u'\u7325', u'\u732C', u'\u7338', u'\u7331', u'\u7350', u'\u734D', u'\u7357', u'\u7360', u'\u736C', u'\u736F',  // 猥猬猸猱獐獍獗獠獬獯
    u'\u737E', u'\u821B', u'\u5925', u'\u98E7', u'\u5924', u'\u5902', u'\u9963', u'\u9967', u'\u9968', u'\u9969',  // 獾舛夥飧夤夂饣饧饨饩
    u'\u996A', u'\u996B', u'\u996C', u'\u9974', u'\u9977', u'\u997D', u'\u9980', u'\u9984', u'\u9987', u'\u998A',  // 饪饫饬饴饷饽馀馄馇馊
    u'\u998D', u'\u9990', u'\u9991', u'\u9993', u'\u9994', u'\u9995', u'\u5E80', u'\u5E91', u'\u5E8B', u'\u5E96',  // 馍馐馑馓馔馕庀庑庋庖
    u'\u5EA5', u'\u5EA0', u'\u5EB9', u'\u5EB5', u'\u5EBE', u'\u5EB3', u'\u8D53', u'\u5ED2', u'\u5ED1', u'\u5EDB',  // 庥庠庹庵庾庳赓廒廑廛
    u'\u5EE8', u'\u5EEA', u'\u81BA', u'\u5FC4', u'\u5FC9', u'\u5FD6', u'\u5FCF', u'\u6003', u'\u5FEE', u'\u6004',  // 廨廪膺忄忉忖忏怃忮怄
    u'\u5FE1', u'\u5FE4', u'\u5FFE', u'\u6005', u'\u6006', u'\u5FEA', u'\u5FED', u'\u5FF8', u'\u6019', u'\u6035',  // 忡忤忾怅怆忪忭忸怙怵
    u'\u6026', u'\u601B', u'\u600F', u'\u600D', u'\u6029', u'\u602B', u'\u600A', u'\u603F', u'\u6021', u'\u6078',  // 怦怛怏怍怩怫怊怿怡恸
    u'\u6079', u'\u607B', u'\u607A', u'\u6042', u'\u606A', u'\u607D', u'\u6096', u'\u609A', u'\u60AD', u'\u609D',  // 恹恻恺恂恪恽悖悚悭悝
    u'\u6083', u'\u6092', u'\u608C', u'\u609B', u'\u60EC', u'\u60BB', u'\u60B1', u'\u60DD', u'\u60D8', u'\u60C6',  // 悃悒悌悛惬悻悱惝惘惆
    u'\u60DA', u'\u60B4', u'\u6120', u'\u6126', u'\u6115', u'\u6123', u'\u60F4', u'\u6100', u'\u610E', u'\u612B',  // 惚悴愠愦愕愣惴愀愎愫
    u'\u614A', u'\u6175', u'\u61AC', u'\u6194', u'\u61A7', u'\u61B7', u'\u61D4', u'\u61F5', u'\u5FDD', u'\u96B3',  // 慊慵憬憔憧憷懔懵忝隳
    u'\u95E9', u'\u95EB', u'\u95F1', u'\u95F3', u'\u95F5', u'\u95F6', u'\u95FC', u'\u95FE', u'\u9603', u'\u9604',  // 闩闫闱闳闵闶闼闾阃阄
    u'\u9606', u'\u9608', u'\u960A', u'\u960B', u'\u960C', u'\u960D', u'\u960F', u'\u9612', u'\u9615', u'\u9616',  // 阆阈阊阋阌阍阏阒阕阖
    u'\u9617', u'\u9619', u'\u961A', u'\u4E2C', u'\u723F', u'\u6215', u'\u6C35', u'\u6C54', u'\u6C5C', u'\u6C4A',  // 阗阙阚丬爿戕氵汔汜汊
    u'\u6CA3', u'\u6C85', u'\u6C90', u'\u6C94', u'\u6C8C', u'\u6C68', u'\u6C69', u'\u6C74', u'\u6C76', u'\u6C86',  // 沣沅沐沔沌汨汩汴汶沆
    u'\u6CA9', u'\u6CD0', u'\u6CD4', u'\u6CAD', u'\u6CF7', u'\u6CF8', u'\u6CF1', u'\u6CD7', u'\u6CB2', u'\u6CE0',  // 沩泐泔沭泷泸泱泗沲泠
    u'\u6CD6', u'\u6CFA', u'\u6CEB', u'\u6CEE', u'\u6CB1', u'\u6CD3', u'\u6CEF', u'\u6CFE', u'\u6D39', u'\u6D27',  // 泖泺泫泮沱泓泯泾洹洧
    u'\u6D0C', u'\u6D43', u'\u6D48', u'\u6D07', u'\u6D04', u'\u6D19', u'\u6D0E', u'\u6D2B', u'\u6D4D', u'\u6D2E',  // 洌浃浈洇洄洙洎洫浍洮
    u'\u6D35', u'\u6D1A', u'\u6D4F', u'\u6D52', u'\u6D54', u'\u6D33', u'\u6D91', u'\u6D6F', u'\u6D9E', u'\u6DA0',  // 洵洚浏浒浔洳涑浯涞涠
    u'\u6D5E', u'\u6D93', u'\u6D94', u'\u6D5C', u'\u6D60', u'\u6D7C', u'\u6D63', u'\u6E1A', u'\u6DC7', u'\u6DC5',  // 浞涓涔浜浠浼浣渚淇淅
    u'\u6DDE', u'\u6E0E', u'\u6DBF', u'\u6DE0', u'\u6E11', u'\u6DE6', u'\u6DDD', u'\u6DD9', u'\u6E16', u'\u6DAB',  // 淞渎涿淠渑淦淝淙渖涫
    u'\u6E0C', u'\u6DAE', u'\u6E2B', u'\u6E6E', u'\u6E4E', u'\u6E6B', u'\u6EB2', u'\u6E5F', u'\u6E86', u'\u6E53',  // 渌涮渫湮湎湫溲湟溆湓
    u'\u6E54', u'\u6E32', u'\u6E25', u'\u6E44', u'\u6EDF', u'\u6EB1', u'\u6E98', u'\u6EE0', u'\u6F2D', u'\u6EE2',  // 湔渲渥湄滟溱溘滠漭滢
    u'\u6EA5', u'\u6EA7', u'\u6EBD', u'\u6EBB', u'\u6EB7', u'\u6ED7', u'\u6EB4', u'\u6ECF', u'\u6E8F', u'\u6EC2',  // 溥溧溽溻溷滗溴滏溏滂
    u'\u6E9F', u'\u6F62', u'\u6F46', u'\u6F47', u'\u6F24', u'\u6F15', u'\u6EF9', u'\u6F2F', u'\u6F36', u'\u6F4B',  // 溟潢潆潇漤漕滹漯漶潋
    u'\u6F74', u'\u6F2A', u'\u6F09', u'\u6F29', u'\u6F89', u'\u6F8D', u'\u6F8C', u'\u6F78', u'\u6F72', u'\u6F7C',  // 潴漪漉漩澉澍澌潸潲潼
    u'\u6F7A', u'\u6FD1', u'\u6FC9', u'\u6FA7', u'\u6FB9', u'\u6FB6', u'\u6FC2', u'\u6FE1', u'\u6FEE', u'\u6FDE',  // 潺濑濉澧澹澶濂濡濮濞
    u'\u6FE0', u'\u6FEF', u'\u701A', u'\u7023', u'\u701B', u'\u7039', u'\u7035', u'\u704F', u'\u705E', u'\u5B80',  // 濠濯瀚瀣瀛瀹瀵灏灞宀
    u'\u5B84', u'\u5B95', u'\u5B93', u'\u5BA5', u'\u5BB8', u'\u752F', u'\u9A9E', u'\u6434', u'\u5BE4', u'\u5BEE',  // 宄宕宓宥宸甯骞搴寤寮
    u'\u8930', u'\u5BF0', u'\u8E47', u'\u8B07', u'\u8FB6', u'\u8FD3', u'\u8FD5', u'\u8FE5', u'\u8FEE', u'\u8FE4',  // 褰寰蹇謇辶迓迕迥迮迤
    u'\u8FE9', u'\u8FE6', u'\u8FF3', u'\u8FE8', u'\u9005', u'\u9004', u'\u900B', u'\u9026', u'\u9011', u'\u900D',  // 迩迦迳迨逅逄逋逦逑逍
    u'\u9016', u'\u9021', u'\u9035', u'\u9036', u'\u902D', u'\u902F', u'\u9044', u'\u9051', u'\u9052', u'\u9050',  // 逖逡逵逶逭逯遄遑遒遐
    u'\u9068', u'\u9058', u'\u9062', u'\u905B', u'\u66B9', u'\u9074', u'\u907D', u'\u9082', u'\u9088', u'\u9083',  // 遨遘遢遛暹遴遽邂邈邃
    u'\u908B', u'\u5F50', u'\u5F57', u'\u5F56', u'\u5F58', u'\u5C3B', u'\u54AB', u'\u5C50', u'\u5C59', u'\u5B71',  // 邋彐彗彖彘尻咫屐屙孱
    u'\u5C63', u'\u5C66', u'\u7FBC', u'\u5F2A', u'\u5F29', u'\u5F2D', u'\u8274', u'\u5F3C', u'\u9B3B', u'\u5C6E',  // 屣屦羼弪弩弭艴弼鬻屮
    u'\u5981', u'\u5983', u'\u598D', u'\u59A9', u'\u59AA', u'\u59A3', u'\u5997', u'\u59CA', u'\u59AB', u'\u599E',  // 妁妃妍妩妪妣妗姊妫妞
    u'\u59A4', u'\u59D2', u'\u59B2', u'\u59AF', u'\u59D7', u'\u59BE', u'\u5A05', u'\u5A06', u'\u59DD', u'\u5A08',  // 妤姒妲妯姗妾娅娆姝娈
    u'\u59E3', u'\u59D8', u'\u59F9', u'\u5A0C', u'\u5A09', u'\u5A32', u'\u5A34', u'\u5A11', u'\u5A23', u'\u5A13',  // 姣姘姹娌娉娲娴娑娣娓
    u'\u5A40', u'\u5A67', u'\u5A4A', u'\u5A55', u'\u5A3C', u'\u5A62', u'\u5A75', u'\u80EC', u'\u5AAA', u'\u5A9B',  // 婀婧婊婕娼婢婵胬媪媛
    u'\u5A77', u'\u5A7A', u'\u5ABE', u'\u5AEB', u'\u5AB2', u'\u5AD2', u'\u5AD4', u'\u5AB8', u'\u5AE0', u'\u5AE3',  // 婷婺媾嫫媲嫒嫔媸嫠嫣
    u'\u5AF1', u'\u5AD6', u'\u5AE6', u'\u5AD8', u'\u5ADC', u'\u5B09', u'\u5B17', u'\u5B16', u'\u5B32', u'\u5B37',  // 嫱嫖嫦嫘嫜嬉嬗嬖嬲嬷
    u'\u5B40', u'\u5C15', u'\u5C1C', u'\u5B5A', u'\u5B65', u'\u5B73', u'\u5B51', u'\u5B53', u'\u5B62', u'\u9A75',  // 孀尕尜孚孥孳孑孓孢驵
    u'\u9A77', u'\u9A78', u'\u9A7A', u'\u9A7F', u'\u9A7D', u'\u9A80', u'\u9A81', u'\u9A85', u'\u9A88', u'\u9A8A',  // 驷驸驺驿驽骀骁骅骈骊
    u'\u9A90', u'\u9A92', u'\u9A93', u'\u9A96', u'\u9A98', u'\u9A9B', u'\u9A9C', u'\u9A9D', u'\u9A9F', u'\u9AA0',  // 骐骒骓骖骘骛骜骝骟骠
    u'\u9AA2', u'\u9AA3', u'\u9AA5', u'\u9AA7', u'\u7E9F', u'\u7EA1', u'\u7EA3', u'\u7EA5', u'\u7EA8', u'\u7EA9',  // 骢骣骥骧纟纡纣纥纨纩
    u'\u7EAD', u'\u7EB0', u'\u7EBE', u'\u7EC0', u'\u7EC1', u'\u7EC2', u'\u7EC9', u'\u7ECB', u'\u7ECC', u'\u7ED0',  // 纭纰纾绀绁绂绉绋绌绐
    u'\u7ED4', u'\u7ED7', u'\u7EDB', u'\u7EE0', u'\u7EE1', u'\u7EE8', u'\u7EEB', u'\u7EEE', u'\u7EEF', u'\u7EF1',  // 绔绗绛绠绡绨绫绮绯绱
    u'\u7EF2', u'\u7F0D', u'\u7EF6', u'\u7EFA', u'\u7EFB', u'\u7EFE', u'\u7F01', u'\u7F02', u'\u7F03', u'\u7F07',  // 绲缍绶绺绻绾缁缂缃缇
    u'\u7F08', u'\u7F0B', u'\u7F0C', u'\u7F0F', u'\u7F11', u'\u7F12', u'\u7F17', u'\u7F19', u'\u7F1C', u'\u7F1B',  // 缈缋缌缏缑缒缗缙缜缛
    u'\u7F1F', u'\u7F21', u'\u7F22', u'\u7F23', u'\u7F24', u'\u7F25', u'\u7F26', u'\u7F27', u'\u7F2A', u'\u7F2B',  // 缟缡缢缣缤缥缦缧缪缫
    u'\u7F2C', u'\u7F2D', u'\u7F2F', u'\u7F30', u'\u7F31', u'\u7F32', u'\u7F33', u'\u7F35', u'\u5E7A', u'\u757F',  // 缬缭缯缰缱缲缳缵幺畿
    u'\u5DDB', u'\u753E', u'\u9095', u'\u738E', u'\u7391', u'\u73AE', u'\u73A2', u'\u739F', u'\u73CF', u'\u73C2',  // 巛甾邕玎玑玮玢玟珏珂
    u'\u73D1', u'\u73B7', u'\u73B3', u'\u73C0', u'\u73C9', u'\u73C8', u'\u73E5', u'\u73D9', u'\u987C', u'\u740A',  // 珑玷玳珀珉珈珥珙顼琊
    u'\u73E9', u'\u73E7', u'\u73DE', u'\u73BA', u'\u73F2', u'\u740F', u'\u742A', u'\u745B', u'\u7426', u'\u7425',  // 珩珧珞玺珲琏琪瑛琦琥
    u'\u7428', u'\u7430', u'\u742E', u'\u742C', u'\u741B', u'\u741A', u'\u7441', u'\u745C', u'\u7457', u'\u7455',  // 琨琰琮琬琛琚瑁瑜瑗瑕
    u'\u7459', u'\u7477', u'\u746D', u'\u747E', u'\u749C', u'\u748E', u'\u7480', u'\u7481', u'\u7487', u'\u748B',  // 瑙瑷瑭瑾璜璎璀璁璇璋
    u'\u749E', u'\u74A8', u'\u74A9', u'\u7490', u'\u74A7', u'\u74D2', u'\u74BA', u'\u97EA', u'\u97EB', u'\u97EC',  // 璞璨璩璐璧瓒璺韪韫韬
    u'\u674C', u'\u6753', u'\u675E', u'\u6748', u'\u6769', u'\u67A5', u'\u6787', u'\u676A', u'\u6773', u'\u6798',  // 杌杓杞杈杩枥枇杪杳枘
    u'\u67A7', u'\u6775', u'\u67A8', u'\u679E', u'\u67AD', u'\u678B', u'\u6777', u'\u677C', u'\u67F0', u'\u6809',  // 枧杵枨枞枭枋杷杼柰栉
    u'\u67D8', u'\u680A', u'\u67E9', u'\u67B0', u'\u680C', u'\u67D9', u'\u67B5', u'\u67DA', u'\u67B3', u'\u67DD',  // 柘栊柩枰栌柙枵柚枳柝
    u'\u6800', u'\u67C3', u'\u67B8', u'\u67E2', u'\u680E', u'\u67C1', u'\u67FD', u'\u6832', u'\u6833', u'\u6860',  // 栀柃枸柢栎柁柽栲栳桠
    u'\u6861', u'\u684E', u'\u6862', u'\u6844', u'\u6864', u'\u6883', u'\u681D', u'\u6855', u'\u6866', u'\u6841',  // 桡桎桢桄桤梃栝桕桦桁
    u'\u6867', u'\u6840', u'\u683E', u'\u684A', u'\u6849', u'\u6829', u'\u68B5', u'\u688F', u'\u6874', u'\u6877',  // 桧桀栾桊桉栩梵梏桴桷
    u'\u6893', u'\u686B', u'\u68C2', u'\u696E', u'\u68FC', u'\u691F', u'\u6920', u'\u68F9', u'\u6924', u'\u68F0',  // 梓桫棂楮棼椟椠棹椤棰
    u'\u690B', u'\u6901', u'\u6957', u'\u68E3', u'\u6910', u'\u6971', u'\u6939', u'\u6960', u'\u6942', u'\u695D',  // 椋椁楗棣椐楱椹楠楂楝
    u'\u6984', u'\u696B', u'\u6980', u'\u6998', u'\u6978', u'\u6934', u'\u69CC', u'\u6987', u'\u6988', u'\u69CE',  // 榄楫榀榘楸椴槌榇榈槎
    u'\u6989', u'\u6966', u'\u6963', u'\u6979', u'\u699B', u'\u69A7', u'\u69BB', u'\u69AB', u'\u69AD', u'\u69D4',  // 榉楦楣楹榛榧榻榫榭槔
    u'\u69B1', u'\u69C1', u'\u69CA', u'\u69DF', u'\u6995', u'\u69E0', u'\u698D', u'\u69FF', u'\u6A2F', u'\u69ED',  // 榱槁槊槟榕槠榍槿樯槭
    u'\u6A17', u'\u6A18', u'\u6A65', u'\u69F2', u'\u6A44', u'\u6A3E', u'\u6AA0', u'\u6A50', u'\u6A5B', u'\u6A35',  // 樗樘橥槲橄樾檠橐橛樵
    u'\u6A8E', u'\u6A79', u'\u6A3D', u'\u6A28', u'\u6A58', u'\u6A7C', u'\u6A91', u'\u6A90', u'\u6AA9', u'\u6A97',  // 檎橹樽樨橘橼檑檐檩檗
    u'\u6AAB', u'\u7337', u'\u7352', u'\u6B81', u'\u6B82', u'\u6B87', u'\u6B84', u'\u6B92', u'\u6B93', u'\u6B8D',  // 檫猷獒殁殂殇殄殒殓殍
    u'\u6B9A', u'\u6B9B', u'\u6BA1', u'\u6BAA', u'\u8F6B', u'\u8F6D', u'\u8F71', u'\u8F72', u'\u8F73', u'\u8F75',  // 殚殛殡殪轫轭轱轲轳轵
    u'\u8F76', u'\u8F78', u'\u8F77', u'\u8F79', u'\u8F7A', u'\u8F7C', u'\u8F7E', u'\u8F81', u'\u8F82', u'\u8F84',  // 轶轸轷轹轺轼轾辁辂辄
    u'\u8F87', u'\u8F8B', u'\u8F8D', u'\u8F8E', u'\u8F8F', u'\u8F98', u'\u8F9A', u'\u8ECE', u'\u620B', u'\u6217',  // 辇辋辍辎辏辘辚軎戋戗
    u'\u621B', u'\u621F', u'\u6222', u'\u6221', u'\u6225', u'\u6224', u'\u622C', u'\u81E7', u'\u74EF', u'\u74F4',  // 戛戟戢戡戥戤戬臧瓯瓴
    u'\u74FF', u'\u750F', u'\u7511', u'\u7513', u'\u6534', u'\u65EE', u'\u65EF', u'\u65F0', u'\u660A', u'\u6619',  // 瓿甏甑甓攴旮旯旰昊昙
    u'\u6772', u'\u6603', u'\u6615', u'\u6600', u'\u7085', u'\u66F7', u'\u661D', u'\u6634', u'\u6631', u'\u6636',  // 杲昃昕昀炅曷昝昴昱昶
    u'\u6635', u'\u8006', u'\u665F', u'\u6654', u'\u6641', u'\u664F', u'\u6656', u'\u6661', u'\u6657', u'\u6677',  // 昵耆晟晔晁晏晖晡晗晷
    u'\u6684', u'\u668C', u'\u66A7', u'\u669D', u'\u66BE', u'\u66DB', u'\u66DC', u'\u66E6', u'\u66E9', u'\u8D32',  // 暄暌暧暝暾曛曜曦曩贲
    u'\u8D33', u'\u8D36', u'\u8D3B', u'\u8D3D', u'\u8D40', u'\u8D45', u'\u8D46', u'\u8D48', u'\u8D49', u'\u8D47',  // 贳贶贻贽赀赅赆赈赉赇
    u'\u8D4D', u'\u8D55', u'\u8D59', u'\u89C7', u'\u89CA', u'\u89CB', u'\u89CC', u'\u89CE', u'\u89CF', u'\u89D0',  // 赍赕赙觇觊觋觌觎觏觐
    u'\u89D1', u'\u726E', u'\u729F', u'\u725D', u'\u7266', u'\u726F', u'\u727E', u'\u727F', u'\u7284', u'\u728B',  // 觑牮犟牝牦牯牾牿犄犋
    u'\u728D', u'\u728F', u'\u7292', u'\u6308', u'\u6332', u'\u63B0', u'\u643F', u'\u64D8', u'\u8004', u'\u6BEA',  // 犍犏犒挈挲掰搿擘耄毪
    u'\u6BF3', u'\u6BFD', u'\u6BF5', u'\u6BF9', u'\u6C05', u'\u6C07', u'\u6C06', u'\u6C0D', u'\u6C15', u'\u6C18',  // 毳毽毵毹氅氇氆氍氕氘
    u'\u6C19', u'\u6C1A', u'\u6C21', u'\u6C29', u'\u6C24', u'\u6C2A', u'\u6C32', u'\u6535', u'\u6555', u'\u656B',  // 氙氚氡氩氤氪氲攵敕敫
    u'\u724D', u'\u7252', u'\u7256', u'\u7230', u'\u8662', u'\u5216', u'\u809F', u'\u809C', u'\u8093', u'\u80BC',  // 牍牒牖爰虢刖肟肜肓肼
    u'\u670A', u'\u80BD', u'\u80B1', u'\u80AB', u'\u80AD', u'\u80B4', u'\u80B7', u'\u80E7', u'\u80E8', u'\u80E9',  // 朊肽肱肫肭肴肷胧胨胩
    u'\u80EA', u'\u80DB', u'\u80C2', u'\u80C4', u'\u80D9', u'\u80CD', u'\u80D7', u'\u6710', u'\u80DD', u'\u80EB',  // 胪胛胂胄胙胍胗朐胝胫
    u'\u80F1', u'\u80F4', u'\u80ED', u'\u810D', u'\u810E', u'\u80F2', u'\u80FC', u'\u6715', u'\u8112', u'\u8C5A',  // 胱胴胭脍脎胲胼朕脒豚
    u'\u8136', u'\u811E', u'\u812C', u'\u8118', u'\u8132', u'\u8148', u'\u814C', u'\u8153', u'\u8174', u'\u8159',  // 脶脞脬脘脲腈腌腓腴腙
    u'\u815A', u'\u8171', u'\u8160', u'\u8169', u'\u817C', u'\u817D', u'\u816D', u'\u8167', u'\u584D', u'\u5AB5',  // 腚腱腠腩腼腽腭腧塍媵
    u'\u8188', u'\u8182', u'\u8191', u'\u6ED5', u'\u81A3', u'\u81AA', u'\u81CC', u'\u6726', u'\u81CA', u'\u81BB',  // 膈膂膑滕膣膪臌朦臊膻
    u'\u81C1', u'\u81A6', u'\u6B24', u'\u6B37', u'\u6B39', u'\u6B43', u'\u6B46', u'\u6B59', u'\u98D1', u'\u98D2',  // 臁膦欤欷欹歃歆歙飑飒
    u'\u98D3', u'\u98D5', u'\u98D9', u'\u98DA', u'\u6BB3', u'\u5F40', u'\u6BC2', u'\u89F3', u'\u6590', u'\u9F51',  // 飓飕飙飚殳彀毂觳斐齑
    u'\u6593', u'\u65BC', u'\u65C6', u'\u65C4', u'\u65C3', u'\u65CC', u'\u65CE', u'\u65D2', u'\u65D6', u'\u7080',  // 斓於旆旄旃旌旎旒旖炀
    u'\u709C', u'\u7096', u'\u709D', u'\u70BB', u'\u70C0', u'\u70B7', u'\u70AB', u'\u70B1', u'\u70E8', u'\u70CA',  // 炜炖炝炻烀炷炫炱烨烊
    u'\u7110', u'\u7113', u'\u7116', u'\u712F', u'\u7131', u'\u7173', u'\u715C', u'\u7168', u'\u7145', u'\u7172',  // 焐焓焖焯焱煳煜煨煅煲
    u'\u714A', u'\u7178', u'\u717A', u'\u7198', u'\u71B3', u'\u71B5', u'\u71A8', u'\u71A0', u'\u71E0', u'\u71D4',  // 煊煸煺熘熳熵熨熠燠燔
    u'\u71E7', u'\u71F9', u'\u721D', u'\u7228', u'\u706C', u'\u7118', u'\u7166', u'\u71B9', u'\u623E', u'\u623D',  // 燧燹爝爨灬焘煦熹戾戽
    u'\u6243', u'\u6248', u'\u6249', u'\u793B', u'\u7940', u'\u7946', u'\u7949', u'\u795B', u'\u795C', u'\u7953',  // 扃扈扉礻祀祆祉祛祜祓
    u'\u795A', u'\u7962', u'\u7957', u'\u7960', u'\u796F', u'\u7967', u'\u797A', u'\u7985', u'\u798A', u'\u799A',  // 祚祢祗祠祯祧祺禅禊禚
    u'\u79A7', u'\u79B3', u'\u5FD1', u'\u5FD0', u'\u603C', u'\u605D', u'\u605A', u'\u6067', u'\u6041', u'\u6059',  // 禧禳忑忐怼恝恚恧恁恙
    u'\u6063', u'\u60AB', u'\u6106', u'\u610D', u'\u615D', u'\u61A9', u'\u619D', u'\u61CB', u'\u61D1', u'\u6206',  // 恣悫愆愍慝憩憝懋懑戆
    u'\u8080', u'\u807F', u'\u6C93', u'\u6CF6', u'\u6DFC', u'\u77F6', u'\u77F8', u'\u7800', u'\u7809', u'\u7817',  // 肀聿沓泶淼矶矸砀砉砗
    u'\u7818', u'\u7811', u'\u65AB', u'\u782D', u'\u781C', u'\u781D', u'\u7839', u'\u783A', u'\u783B', u'\u781F',  // 砘砑斫砭砜砝砹砺砻砟
    u'\u783C', u'\u7825', u'\u782C', u'\u7823', u'\u7829', u'\u784E', u'\u786D', u'\u7856', u'\u7857', u'\u7826',  // 砼砥砬砣砩硎硭硖硗砦
    u'\u7850', u'\u7847', u'\u784C', u'\u786A', u'\u789B', u'\u7893', u'\u789A', u'\u7887', u'\u789C', u'\u78A1',  // 硐硇硌硪碛碓碚碇碜碡
    u'\u78A3', u'\u78B2', u'\u78B9', u'\u78A5', u'\u78D4', u'\u78D9', u'\u78C9', u'\u78EC', u'\u78F2', u'\u7905',  // 碣碲碹碥磔磙磉磬磲礅
    u'\u78F4', u'\u7913', u'\u7924', u'\u791E', u'\u7934', u'\u9F9B', u'\u9EF9', u'\u9EFB', u'\u9EFC', u'\u76F1',  // 磴礓礤礞礴龛黹黻黼盱
    u'\u7704', u'\u770D', u'\u76F9', u'\u7707', u'\u7708', u'\u771A', u'\u7722', u'\u7719', u'\u772D', u'\u7726',  // 眄眍盹眇眈眚眢眙眭眦
    u'\u7735', u'\u7738', u'\u7750', u'\u7751', u'\u7747', u'\u7743', u'\u775A', u'\u7768', u'\u7762', u'\u7765',  // 眵眸睐睑睇睃睚睨睢睥
    u'\u777F', u'\u778D', u'\u777D', u'\u7780', u'\u778C', u'\u7791', u'\u779F', u'\u77A0', u'\u77B0', u'\u77B5',  // 睿瞍睽瞀瞌瞑瞟瞠瞰瞵
    u'\u77BD', u'\u753A', u'\u7540', u'\u754E', u'\u754B', u'\u7548', u'\u755B', u'\u7572', u'\u7579', u'\u7583',  // 瞽町畀畎畋畈畛畲畹疃
    u'\u7F58', u'\u7F61', u'\u7F5F', u'\u8A48', u'\u7F68', u'\u7F74', u'\u7F71', u'\u7F79', u'\u7F81', u'\u7F7E',  // 罘罡罟詈罨罴罱罹羁罾
    u'\u76CD', u'\u76E5', u'\u8832', u'\u9485', u'\u9486', u'\u9487', u'\u948B', u'\u948A', u'\u948C', u'\u948D',  // 盍盥蠲钅钆钇钋钊钌钍
    u'\u948F', u'\u9490', u'\u9494', u'\u9497', u'\u9495', u'\u949A', u'\u949B', u'\u949C', u'\u94A3', u'\u94A4',  // 钏钐钔钗钕钚钛钜钣钤
    u'\u94AB', u'\u94AA', u'\u94AD', u'\u94AC', u'\u94AF', u'\u94B0', u'\u94B2', u'\u94B4', u'\u94B6', u'\u94B7',  // 钫钪钭钬钯钰钲钴钶钷
    u'\u94B8', u'\u94B9', u'\u94BA', u'\u94BC', u'\u94BD', u'\u94BF', u'\u94C4', u'\u94C8', u'\u94C9', u'\u94CA',  // 钸钹钺钼钽钿铄铈铉铊
    u'\u94CB', u'\u94CC', u'\u94CD', u'\u94CE', u'\u94D0', u'\u94D1', u'\u94D2', u'\u94D5', u'\u94D6', u'\u94D7',  // 铋铌铍铎铐铑铒铕铖铗
    u'\u94D9', u'\u94D8', u'\u94DB', u'\u94DE', u'\u94DF', u'\u94E0', u'\u94E2', u'\u94E4', u'\u94E5', u'\u94E7',  // 铙铘铛铞铟铠铢铤铥铧
    u'\u94E8', u'\u94EA', u'\u94E9', u'\u94EB', u'\u94EE', u'\u94EF', u'\u94F3', u'\u94F4', u'\u94F5', u'\u94F7',  // 铨铪铩铫铮铯铳铴铵铷
    u'\u94F9', u'\u94FC', u'\u94FD', u'\u94FF', u'\u9503', u'\u9502', u'\u9506', u'\u9507', u'\u9509', u'\u950A',  // 铹铼铽铿锃锂锆锇锉锊
    u'\u950D', u'\u950E', u'\u950F', u'\u9512', u'\u9513', u'\u9514', u'\u9515', u'\u9516', u'\u9518', u'\u951B',  // 锍锎锏锒锓锔锕锖锘锛
    u'\u951D', u'\u951E', u'\u951F', u'\u9522', u'\u952A', u'\u952B', u'\u9529', u'\u952C', u'\u9531', u'\u9532',  // 锝锞锟锢锪锫锩锬锱锲
    u'\u9534', u'\u9536', u'\u9537', u'\u9538', u'\u953C', u'\u953E', u'\u953F', u'\u9542', u'\u9535', u'\u9544',  // 锴锶锷锸锼锾锿镂锵镄
    u'\u9545', u'\u9546', u'\u9549', u'\u954C', u'\u954E', u'\u954F', u'\u9552', u'\u9553', u'\u9554', u'\u9556',  // 镅镆镉镌镎镏镒镓镔镖
    u'\u9557', u'\u9558', u'\u9559', u'\u955B', u'\u955E', u'\u955F', u'\u955D', u'\u9561', u'\u9562', u'\u9564',  // 镗镘镙镛镞镟镝镡镢镤
    u'\u9565', u'\u9566', u'\u9567', u'\u9568', u'\u9569', u'\u956A', u'\u956B', u'\u956C', u'\u956F', u'\u9571',  // 镥镦镧镨镩镪镫镬镯镱
    u'\u9572', u'\u9573', u'\u953A', u'\u77E7', u'\u77EC', u'\u96C9', u'\u79D5', u'\u79ED', u'\u79E3', u'\u79EB',  // 镲镳锺矧矬雉秕秭秣秫
    u'\u7A06', u'\u5D47', u'\u7A03', u'\u7A02', u'\u7A1E', u'\u7A14', u'\u7A39', u'\u7A37', u'\u7A51', u'\u9ECF',  // 稆嵇稃稂稞稔稹稷穑黏
    u'\u99A5', u'\u7A70', u'\u7688', u'\u768E', u'\u7693', u'\u7699', u'\u76A4', u'\u74DE', u'\u74E0', u'\u752C',  // 馥穰皈皎皓皙皤瓞瓠甬
    u'\u9E20', u'\u9E22', u'\u9E28', u'\u9E29', u'\u9E2A', u'\u9E2B', u'\u9E2C', u'\u9E32', u'\u9E31', u'\u9E36',  // 鸠鸢鸨鸩鸪鸫鸬鸲鸱鸶
    u'\u9E38', u'\u9E37', u'\u9E39', u'\u9E3A', u'\u9E3E', u'\u9E41', u'\u9E42', u'\u9E44', u'\u9E46', u'\u9E47',  // 鸸鸷鸹鸺鸾鹁鹂鹄鹆鹇
    u'\u9E48', u'\u9E49', u'\u9E4B', u'\u9E4C', u'\u9E4E', u'\u9E51', u'\u9E55', u'\u9E57', u'\u9E5A', u'\u9E5B',  // 鹈鹉鹋鹌鹎鹑鹕鹗鹚鹛
    u'\u9E5C', u'\u9E5E', u'\u9E63', u'\u9E66', u'\u9E67', u'\u9E68', u'\u9E69', u'\u9E6A', u'\u9E6B', u'\u9E6C',  // 鹜鹞鹣鹦鹧鹨鹩鹪鹫鹬
    u'\u9E71', u'\u9E6D', u'\u9E73', u'\u7592', u'\u7594', u'\u7596', u'\u75A0', u'\u759D', u'\u75AC', u'\u75A3',  // 鹱鹭鹳疒疔疖疠疝疬疣
    u'\u75B3', u'\u75B4', u'\u75B8', u'\u75C4', u'\u75B1', u'\u75B0', u'\u75C3', u'\u75C2', u'\u75D6', u'\u75CD',  // 疳疴疸痄疱疰痃痂痖痍
    u'\u75E3', u'\u75E8', u'\u75E6', u'\u75E4', u'\u75EB', u'\u75E7', u'\u7603', u'\u75F1', u'\u75FC', u'\u75FF',  // 痣痨痦痤痫痧瘃痱痼痿
    u'\u7610', u'\u7600', u'\u7605', u'\u760C', u'\u7617', u'\u760A', u'\u7625', u'\u7618', u'\u7615', u'\u7619',  // 瘐瘀瘅瘌瘗瘊瘥瘘瘕瘙
    u'\u761B', u'\u763C', u'\u7622', u'\u7620', u'\u7640', u'\u762D', u'\u7630', u'\u763F', u'\u7635', u'\u7643',  // 瘛瘼瘢瘠癀瘭瘰瘿瘵癃
    u'\u763E', u'\u7633', u'\u764D', u'\u765E', u'\u7654', u'\u765C', u'\u7656', u'\u766B', u'\u766F', u'\u7FCA',  // 瘾瘳癍癞癔癜癖癫癯翊
    u'\u7AE6', u'\u7A78', u'\u7A79', u'\u7A80', u'\u7A86', u'\u7A88', u'\u7A95', u'\u7AA6', u'\u7AA0', u'\u7AAC',  // 竦穸穹窀窆窈窕窦窠窬
    u'\u7AA8', u'\u7AAD', u'\u7AB3', u'\u8864', u'\u8869', u'\u8872', u'\u887D', u'\u887F', u'\u8882', u'\u88A2',  // 窨窭窳衤衩衲衽衿袂袢
    u'\u88C6', u'\u88B7', u'\u88BC', u'\u88C9', u'\u88E2', u'\u88CE', u'\u88E3', u'\u88E5', u'\u88F1', u'\u891A',  // 裆袷袼裉裢裎裣裥裱褚
    u'\u88FC', u'\u88E8', u'\u88FE', u'\u88F0', u'\u8921', u'\u8919', u'\u8913', u'\u891B', u'\u890A', u'\u8934',  // 裼裨裾裰褡褙褓褛褊褴
    u'\u892B', u'\u8936', u'\u8941', u'\u8966', u'\u897B', u'\u758B', u'\u80E5', u'\u76B2', u'\u76B4', u'\u77DC',  // 褫褶襁襦襻疋胥皲皴矜
    u'\u8012', u'\u8014', u'\u8016', u'\u801C', u'\u8020', u'\u8022', u'\u8025', u'\u8026', u'\u8027', u'\u8029',  // 耒耔耖耜耠耢耥耦耧耩
    u'\u8028', u'\u8031', u'\u800B', u'\u8035', u'\u8043', u'\u8046', u'\u804D', u'\u8052', u'\u8069', u'\u8071',  // 耨耱耋耵聃聆聍聒聩聱
    u'\u8983', u'\u9878', u'\u9880', u'\u9883', u'\u9889', u'\u988C', u'\u988D', u'\u988F', u'\u9894', u'\u989A',  // 覃顸颀颃颉颌颍颏颔颚
    u'\u989B', u'\u989E', u'\u989F', u'\u98A1', u'\u98A2', u'\u98A5', u'\u98A6', u'\u864D', u'\u8654', u'\u866C',  // 颛颞颟颡颢颥颦虍虔虬
    u'\u866E', u'\u867F', u'\u867A', u'\u867C', u'\u867B', u'\u86A8', u'\u868D', u'\u868B', u'\u86AC', u'\u869D',  // 虮虿虺虼虻蚨蚍蚋蚬蚝
    u'\u86A7', u'\u86A3', u'\u86AA', u'\u8693', u'\u86A9', u'\u86B6', u'\u86C4', u'\u86B5', u'\u86CE', u'\u86B0',  // 蚧蚣蚪蚓蚩蚶蛄蚵蛎蚰
    u'\u86BA', u'\u86B1', u'\u86AF', u'\u86C9', u'\u86CF', u'\u86B4', u'\u86E9', u'\u86F1', u'\u86F2', u'\u86ED',  // 蚺蚱蚯蛉蛏蚴蛩蛱蛲蛭
    u'\u86F3', u'\u86D0', u'\u8713', u'\u86DE', u'\u86F4', u'\u86DF', u'\u86D8', u'\u86D1', u'\u8703', u'\u8707',  // 蛳蛐蜓蛞蛴蛟蛘蛑蜃蜇
    u'\u86F8', u'\u8708', u'\u870A', u'\u870D', u'\u8709', u'\u8723', u'\u873B', u'\u871E', u'\u8725', u'\u872E',  // 蛸蜈蜊蜍蜉蜣蜻蜞蜥蜮
    u'\u871A', u'\u873E', u'\u8748', u'\u8734', u'\u8731', u'\u8729', u'\u8737', u'\u873F', u'\u8782', u'\u8722',  // 蜚蜾蝈蜴蜱蜩蜷蜿螂蜢
    u'\u877D', u'\u877E', u'\u877B', u'\u8760', u'\u8770', u'\u874C', u'\u876E', u'\u878B', u'\u8753', u'\u8763',  // 蝽蝾蝻蝠蝰蝌蝮螋蝓蝣
    u'\u877C', u'\u8764', u'\u8759', u'\u8765', u'\u8793', u'\u87AF', u'\u87A8', u'\u87D2', u'\u87C6', u'\u8788',  // 蝼蝤蝙蝥螓螯螨蟒蟆螈
    u'\u8785', u'\u87AD', u'\u8797', u'\u8783', u'\u87AB', u'\u87E5', u'\u87AC', u'\u87B5', u'\u87B3', u'\u87CB',  // 螅螭螗螃螫蟥螬螵螳蟋
    u'\u87D3', u'\u87BD', u'\u87D1', u'\u87C0', u'\u87CA', u'\u87DB', u'\u87EA', u'\u87E0', u'\u87EE', u'\u8816',  // 蟓螽蟑蟀蟊蟛蟪蟠蟮蠖
    u'\u8813', u'\u87FE', u'\u880A', u'\u881B', u'\u8821', u'\u8839', u'\u883C', u'\u7F36', u'\u7F42', u'\u7F44',  // 蠓蟾蠊蠛蠡蠹蠼缶罂罄
    u'\u7F45', u'\u8210', u'\u7AFA', u'\u7AFD', u'\u7B08', u'\u7B03', u'\u7B04', u'\u7B15', u'\u7B0A', u'\u7B2B',  // 罅舐竺竽笈笃笄笕笊笫
    u'\u7B0F', u'\u7B47', u'\u7B38', u'\u7B2A', u'\u7B19', u'\u7B2E', u'\u7B31', u'\u7B20', u'\u7B25', u'\u7B24',  // 笏筇笸笪笙笮笱笠笥笤
    u'\u7B33', u'\u7B3E', u'\u7B1E', u'\u7B58', u'\u7B5A', u'\u7B45', u'\u7B75', u'\u7B4C', u'\u7B5D', u'\u7B60',  // 笳笾笞筘筚筅筵筌筝筠
    u'\u7B6E', u'\u7B7B', u'\u7B62', u'\u7B72', u'\u7B71', u'\u7B90', u'\u7BA6', u'\u7BA7', u'\u7BB8', u'\u7BAC',  // 筮筻筢筲筱箐箦箧箸箬
    u'\u7B9D', u'\u7BA8', u'\u7B85', u'\u7BAA', u'\u7B9C', u'\u7BA2', u'\u7BAB', u'\u7BB4', u'\u7BD1', u'\u7BC1',  // 箝箨箅箪箜箢箫箴篑篁
    u'\u7BCC', u'\u7BDD', u'\u7BDA', u'\u7BE5', u'\u7BE6', u'\u7BEA', u'\u7C0C', u'\u7BFE', u'\u7BFC', u'\u7C0F',  // 篌篝篚篥篦篪簌篾篼簏
    u'\u7C16', u'\u7C0B', u'\u7C1F', u'\u7C2A', u'\u7C26', u'\u7C38', u'\u7C41', u'\u7C40', u'\u81FE', u'\u8201',  // 簖簋簟簪簦簸籁籀臾舁
    u'\u8202', u'\u8204', u'\u81EC', u'\u8844', u'\u8221', u'\u8222', u'\u8223', u'\u822D', u'\u822F', u'\u8228',  // 舂舄臬衄舡舢舣舭舯舨
    u'\u822B', u'\u8238', u'\u823B', u'\u8233', u'\u8234', u'\u823E', u'\u8244', u'\u8249', u'\u824B', u'\u824F',  // 舫舸舻舳舴舾艄艉艋艏
    u'\u825A', u'\u825F', u'\u8268', u'\u887E', u'\u8885', u'\u8888', u'\u88D8', u'\u88DF', u'\u895E', u'\u7F9D',  // 艚艟艨衾袅袈裘裟襞羝
    u'\u7F9F', u'\u7FA7', u'\u7FAF', u'\u7FB0', u'\u7FB2', u'\u7C7C', u'\u6549', u'\u7C91', u'\u7C9D', u'\u7C9C',  // 羟羧羯羰羲籼敉粑粝粜
    u'\u7C9E', u'\u7CA2', u'\u7CB2', u'\u7CBC', u'\u7CBD', u'\u7CC1', u'\u7CC7', u'\u7CCC', u'\u7CCD', u'\u7CC8',  // 粞粢粲粼粽糁糇糌糍糈
    u'\u7CC5', u'\u7CD7', u'\u7CE8', u'\u826E', u'\u66A8', u'\u7FBF', u'\u7FCE', u'\u7FD5', u'\u7FE5', u'\u7FE1',  // 糅糗糨艮暨羿翎翕翥翡
    u'\u7FE6', u'\u7FE9', u'\u7FEE', u'\u7FF3', u'\u7CF8', u'\u7D77', u'\u7DA6', u'\u7DAE', u'\u7E47', u'\u7E9B',  // 翦翩翮翳糸絷綦綮繇纛
    u'\u9EB8', u'\u9EB4', u'\u8D73', u'\u8D84', u'\u8D94', u'\u8D91', u'\u8DB1', u'\u8D67', u'\u8D6D', u'\u8C47',  // 麸麴赳趄趔趑趱赧赭豇
    u'\u8C49', u'\u914A', u'\u9150', u'\u914E', u'\u914F', u'\u9164', u'\u9162', u'\u9161', u'\u9170', u'\u9169',  // 豉酊酐酎酏酤酢酡酰酩
    u'\u916F', u'\u917D', u'\u917E', u'\u9172', u'\u9174', u'\u9179', u'\u918C', u'\u9185', u'\u9190', u'\u918D',  // 酯酽酾酲酴酹醌醅醐醍
    u'\u9191', u'\u91A2', u'\u91A3', u'\u91AA', u'\u91AD', u'\u91AE', u'\u91AF', u'\u91B5', u'\u91B4', u'\u91BA',  // 醑醢醣醪醭醮醯醵醴醺
    u'\u8C55', u'\u9E7E', u'\u8DB8', u'\u8DEB', u'\u8E05', u'\u8E59', u'\u8E69', u'\u8DB5', u'\u8DBF', u'\u8DBC',  // 豕鹾趸跫踅蹙蹩趵趿趼
    u'\u8DBA', u'\u8DC4', u'\u8DD6', u'\u8DD7', u'\u8DDA', u'\u8DDE', u'\u8DCE', u'\u8DCF', u'\u8DDB', u'\u8DC6',  // 趺跄跖跗跚跞跎跏跛跆
    u'\u8DEC', u'\u8DF7', u'\u8DF8', u'\u8DE3', u'\u8DF9', u'\u8DFB', u'\u8DE4', u'\u8E09', u'\u8DFD', u'\u8E14',  // 跬跷跸跣跹跻跤踉跽踔
    u'\u8E1D', u'\u8E1F', u'\u8E2C', u'\u8E2E', u'\u8E23', u'\u8E2F', u'\u8E3A', u'\u8E40', u'\u8E39', u'\u8E35',  // 踝踟踬踮踣踯踺蹀踹踵
    u'\u8E3D', u'\u8E31', u'\u8E49', u'\u8E41', u'\u8E42', u'\u8E51', u'\u8E52', u'\u8E4A', u'\u8E70', u'\u8E76',  // 踽踱蹉蹁蹂蹑蹒蹊蹰蹶
    u'\u8E7C', u'\u8E6F', u'\u8E74', u'\u8E85', u'\u8E8F', u'\u8E94', u'\u8E90', u'\u8E9C', u'\u8E9E', u'\u8C78',  // 蹼蹯蹴躅躏躔躐躜躞豸
    u'\u8C82', u'\u8C8A', u'\u8C85', u'\u8C98', u'\u8C94', u'\u659B', u'\u89D6', u'\u89DE', u'\u89DA', u'\u89DC',  // 貂貊貅貘貔斛觖觞觚觜
    u'\u89E5', u'\u89EB', u'\u89EF', u'\u8A3E', u'\u8B26', u'\u9753', u'\u96E9', u'\u96F3', u'\u96EF', u'\u9706',  // 觥觫觯訾謦靓雩雳雯霆
    u'\u9701', u'\u9708', u'\u970F', u'\u970E', u'\u972A', u'\u972D', u'\u9730', u'\u973E', u'\u9F80', u'\u9F83',  // 霁霈霏霎霪霭霰霾龀龃
    u'\u9F85', u'\u9F86', u'\u9F87', u'\u9F88', u'\u9F89', u'\u9F8A', u'\u9F8C', u'\u9EFE', u'\u9F0B', u'\u9F0D',  // 龅龆龇龈龉龊龌黾鼋鼍
    u'\u96B9', u'\u96BC', u'\u96BD', u'\u96CE', u'\u96D2', u'\u77BF', u'\u96E0', u'\u928E', u'\u92AE', u'\u92C8',  // 隹隼隽雎雒瞿雠銎銮鋈
    u'\u933E', u'\u936A', u'\u93CA', u'\u938F', u'\u943E', u'\u946B', u'\u9C7F', u'\u9C82', u'\u9C85', u'\u9C86',  // 錾鍪鏊鎏鐾鑫鱿鲂鲅鲆
    u'\u9C87', u'\u9C88', u'\u7A23', u'\u9C8B', u'\u9C8E', u'\u9C90', u'\u9C91', u'\u9C92', u'\u9C94', u'\u9C95',  // 鲇鲈稣鲋鲎鲐鲑鲒鲔鲕
    u'\u9C9A', u'\u9C9B', u'\u9C9E', u'\u9C9F', u'\u9CA0', u'\u9CA1', u'\u9CA2', u'\u9CA3', u'\u9CA5', u'\u9CA6',  // 鲚鲛鲞鲟鲠鲡鲢鲣鲥鲦
    u'\u9CA7', u'\u9CA8', u'\u9CA9', u'\u9CAB', u'\u9CAD', u'\u9CAE', u'\u9CB0', u'\u9CB1', u'\u9CB2', u'\u9CB3',  // 鲧鲨鲩鲫鲭鲮鲰鲱鲲鲳
    u'\u9CB4', u'\u9CB5', u'\u9CB6', u'\u9CB7', u'\u9CBA', u'\u9CBB', u'\u9CBC', u'\u9CBD', u'\u9CC4', u'\u9CC5',  // 鲴鲵鲶鲷鲺鲻鲼鲽鳄鳅
    u'\u9CC6', u'\u9CC7', u'\u9CCA', u'\u9CCB', u'\u9CCC', u'\u9CCD', u'\u9CCE', u'\u9CCF', u'\u9CD0', u'\u9CD3',  // 鳆鳇鳊鳋鳌鳍鳎鳏鳐鳓
    u'\u9CD4', u'\u9CD5', u'\u9CD7', u'\u9CD8', u'\u9CD9', u'\u9CDC', u'\u9CDD', u'\u9CDF', u'\u9CE2', u'\u977C',  // 鳔鳕鳗鳘鳙鳜鳝鳟鳢靼
    u'\u9785', u'\u9791', u'\u9792', u'\u9794', u'\u97AF', u'\u97AB', u'\u97A3', u'\u97B2', u'\u97B4', u'\u9AB1',  // 鞅鞑鞒鞔鞯鞫鞣鞲鞴骱
    u'\u9AB0', u'\u9AB7', u'\u9E58', u'\u9AB6', u'\u9ABA', u'\u9ABC', u'\u9AC1', u'\u9AC0', u'\u9AC5', u'\u9AC2',  // 骰骷鹘骶骺骼髁髀髅髂
    u'\u9ACB', u'\u9ACC', u'\u9AD1', u'\u9B45', u'\u9B43', u'\u9B47', u'\u9B49', u'\u9B48', u'\u9B4D', u'\u9B51',  // 髋髌髑魅魃魇魉魈魍魑
    u'\u98E8', u'\u990D', u'\u992E', u'\u9955', u'\u9954', u'\u9ADF', u'\u9AE1', u'\u9AE6', u'\u9AEF', u'\u9AEB',  // 飨餍餮饕饔髟髡髦髯髫
    u'\u9AFB', u'\u9AED', u'\u9AF9', u'\u9B08', u'\u9B0F', u'\u9B13', u'\u9B1F', u'\u9B23', u'\u9EBD', u'\u9EBE',  // 髻髭髹鬈鬏鬓鬟鬣麽麾
    u'\u7E3B', u'\u9E82', u'\u9E87', u'\u9E88', u'\u9E8B', u'\u9E92', u'\u93D6', u'\u9E9D', u'\u9E9F', u'\u9EDB',  // 縻麂麇麈麋麒鏖麝麟黛
    u'\u9EDC', u'\u9EDD', u'\u9EE0', u'\u9EDF', u'\u9EE2', u'\u9EE9', u'\u9EE7', u'\u9EE5', u'\u9EEA', u'\u9EEF',  // 黜黝黠黟黢黩黧黥黪黯
    u'\u9F22', u'\u9F2C', u'\u9F2F', u'\u9F39', u'\u9F37', u'\u9F3D', u'\u9F3E', u'\u9F44',  // 鼢鼬鼯鼹鼷鼽鼾齄
};

// The syllable of each level-2 character, parallel to kLevelTwoCharacters.
const char* const kLevelTwoSpellings[kLevelTwoCount] = {
    "chu", "ji", "wu", "gai", "nian", "sa", "pi", "gen", "cheng", "ge",
    "nao", "e", "gun", "yu", "pie", "bi", "tuo", "yao", "yao", "zhi",
    "di", "xin", "yin", "kui", "yu", "gao", "tao", "zhu", "ji", "nai",
    "mie", "ji", "qi", "mi", "bei", "se", "gu", "ze", "she", "cuo",
    "yan", "jue", "si", "ye", "yan", "fang", "po", "gui", "kui", "bian",
    "ze", "gua", "you", "dao", "yi", "wen", "jing", "ku", "gui", "kai",
    "la", "ji", "shan", "wan", "kuai", "piao", "jue", "qiao", "huo", "yi",
    "jiong", "wang", "ren", "ding", "zhang", "le", "sa", "ge", "mu", "ren",
    "yu", "pi", "ya", "wa", "wu", "chang", "cang", "kang", "zhu", "ning",
    "ka", "you", "yi", "gou", "tong", "tuo", "ni", "jia", "ji", "er",
    "you", "kua", "kan", "zhu", "yi", "tiao", "chai", "jiao", "nong", "mou",
    "chou", "yan", "li", "qiu", "li", "yu", "ping", "yong", "qi", "feng",
    "qian", "ruo", "pai", "zhuo", "shu", "luo", "wo", "bi", "ti", "guan",
    "kong", "ju", "fen", "yan", "xie", "ji", "wei", "zong", "lou", "tang",
    "bin", "nuo", "chi", "xi", "jing", "jian", "jiao", "jiu", "tong", "xuan",
    "dan", "tong", "tun", "she", "qian", "zu", "yue", "cuan", "di", "xi",
    "xun", "hong", "guo", "chan", "kui", "bao", "pu", "hong", "fu", "fu",
    "su", "si", "tou", "yan", "bo", "gun", "mao", "xie", "luan", "pou",
    "bing", "ying", "luo", "lei", "bing", "hu", "lie", "xian", "song", "mi",
    "zhong", "ming", "yan", "jie", "hong", "shan", "ou", "ju", "ne", "gu",
    "he", "di", "zhao", "qu", "yi", "kuang", "lei", "gua", "ji", "hui",
    "shen", "gou", "quan", "zheng", "hun", "xu", "qiao", "gao", "kuang", "ei",
    "zou", "zhuo", "wei", "yu", "shen", "chan", "sui", "chen", "jian", "xue",
    "ye", "e", "yu", "xuan", "an", "di", "zi", "pian", "mo", "dang",
    "su", "shi", "mi", "zhe", "jian", "zen", "qiao", "jue", "yan", "zhan",
    "chen", "jie", "jin", "fu", "wu", "qian", "jing", "ban", "dian", "zuo",
    "bei", "xing", "gai", "zhi", "nie", "zou", "chui", "pi", "wei", "huang",
    "kui", "xi", "han", "qiong", "kuang", "mang", "wu", "fang", "bing", "pi",
    "bei", "ye", "di", "tai", "jia", "zhi", "zhu", "kuai", "qie", "huan",
    "yun", "li", "ying", "gao", "xi", "fu", "pi", "tan", "yan", "juan",
    "yan", "yin", "zhang", "po", "shan", "zou", "ling", "feng", "chu", "huan",
    "mai", "qu", "shao", "he", "ge", "meng", "xu", "xie", "sou", "xie",
    "jue", "yin", "qian", "dang", "chang", "si", "bian", "ben", "qiu", "ben",
    "e", "fa", "shu", "ji", "yong", "he", "wei", "wu", "ge", "zhen",
    "kuang", "pi", "yi", "li", "qi", "ban", "gan", "long", "dian", "lu",
    "che", "chi", "tuo", "ni", "mu", "ao", "ya", "die", "dong", "kai",
    "shan", "shang", "nao", "gai", "yin", "cheng", "shi", "guo", "xun", "lie",
    "yuan", "zhi", "an", "yi", "pi", "nian", "peng", "tu", "sao", "dai",
    "ku", "die", "yin", "leng", "hou", "ge", "yuan", "man", "yong", "liang",
    "chi", "xin", "pi", "yi", "cao", "jiao", "nai", "du", "qian", "ji",
    "wan", "qiong", "qi", "xiang", "fu", "yan", "yun", "fei", "ji", "li",
    "e", "ju", "pi", "zhi", "rui", "xian", "chang", "cong", "qin", "wu",
    "qian", "qi", "shan", "bian", "zhu", "kou", "yi", "mo", "gan", "pie",
    "long", "ba", "mu", "ju", "ran", "qing", "chi", "fu", "ling", "niao",
    "yin", "mao", "ying", "qiong", "min", "shao", "qian", "ti", "rao", "bi",
    "ci", "ju", "tong", "hui", "zhu", "ting", "qiao", "fu", "ren", "xing",
    "quan", "hui", "xun", "ming", "ji", "jiao", "chong", "jiang", "luo", "xing",
    "xun", "gen", "jin", "mai", "sun", "hong", "zhou", "kan", "bi", "shi",
    "wo", "you", "e", "mei", "you", "li", "tu", "xian", "fu", "sui",
    "you", "di", "shen", "guan", "lang", "ying", "chun", "jing", "qi", "xi",
    "song", "jin", "nai", "qi", "ba", "shu", "chang", "tie", "yu", "huan",
    "bi", "fu", "tu", "dan", "cui", "yan", "ju", "dang", "jian", "wan",
    "ying", "gu", "han", "qia", "feng", "ren", "xiang", "wei", "chan", "kai",
    "qi", "kui", "xi", "e", "bao", "pa", "ting", "lou", "pai", "xuan",
    "jia", "zhen", "shi", "ru", "mo", "en", "bei", "weng", "hao", "ji",
    "li", "bang", "jian", "shuo", "lang", "ying", "yu", "su", "meng", "dou",
    "xi", "lian", "cu", "lin", "qu", "kou", "xu", "liao", "hui", "xun",
    "jue", "rui", "zui", "ji", "meng", "fan", "qi", "hong", "xie", "hong",
    "wei", "yi", "weng", "sou", "bi", "hao", "tai", "ru", "xun", "xian",
    "gao", "li", "huo", "qu", "heng", "fan", "nie", "mi", "gong", "yi",
    "kuang", "lian", "da", "yi", "xi", "zang", "pao", "you", "liao", "ga",
    "gan", "shou", "men", "tuan", "chen", "fu", "pan", "ao", "jie", "jiao",
    "za", "yi", "lv", "jun", "tian", "ye", "ai", "na", "ji", "guai",
    "bai", "ju", "pou", "lie", "qian", "guan", "die", "zha", "ya", "qin",
    "yu", "an", "xuan", "bing", "kui", "yuan", "shu", "en", "chuai", "jian",
    "shuo", "zhan", "nuo", "sang", "luo", "ying", "zhi", "han", "zhe", "xie",
    "lu", "zun", "cuan", "gan", "huan", "pi", "xing", "zhuo", "huo", "zuan",
    "nang", "yi", "te", "dai", "shi", "bu", "chi", "ji", "kou", "dao",
    "le", "zha", "ya", "yao", "fu", "wu", "yi", "dai", "li", "e",
    "bi", "bei", "guo", "qin", "yin", "za", "ka", "ga", "gu", "ling",
    "dong", "ning", "duo", "nao", "you", "si", "kuang", "ji", "shen", "hui",
    "da", "lie", "yi", "xiao", "bi", "ci", "guang", "hui", "xiu", "yi",
    "pai", "kuai", "duo", "ji", "mie", "mi", "zha", "nong", "gen", "mou",
    "ma", "chi", "lao", "geng", "wu", "zha", "suo", "zao", "xi", "zuo",
    "ji", "feng", "ze", "nuo", "miao", "lin", "zhuan", "zhao", "tao", "hu",
    "cui", "sha", "yo", "dan", "bo", "ding", "lang", "li", "shua", "chuai",
    "die", "da", "nan", "li", "kui", "jie", "yong", "kui", "jiu", "sou",
    "yin", "chi", "jie", "lou", "ku", "o", "hui", "qin", "ao", "su",
    "du", "ke", "nie", "he", "chen", "suo", "ge", "a", "n", "hao",
    "die", "ai", "ai", "suo", "hai", "tong", "chi", "pei", "lei", "cao",
    "piao", "qi", "ying", "beng", "sou", "di", "mi", "peng", "jue", "liao",
    "pu", "chuai", "jiao", "o", "qin", "lu", "ceng", "deng", "hao", "jin",
    "jue", "yi", "sai", "pi", "ru", "ca", "huo", "nang", "wei", "jian",
    "nan", "lun", "hu", "ling", "you", "yu", "qing", "yu", "huan", "wei",
    "zhi", "pei", "tang", "chou", "ze", "guo", "wei", "wo", "man", "zhang",
    "fu", "fan", "ji", "qi", "qian", "qi", "qu", "ya", "xian", "ao",
    "cen", "lan", "ba", "hu", "ke", "dong", "jia", "xiu", "dai", "gou",
    "mao", "min", "yi", "dong", "jiao", "xun", "zheng", "lao", "lai", "song",
    "yan", "gu", "xiao", "guo", "kong", "jue", "rong", "yao", "wai", "zai",
    "wei", "yu", "cuo", "lou", "zi", "mei", "sheng", "song", "ji", "zhang",
    "lin", "deng", "bin", "yi", "dian", "chi", "fang", "cu", "xun", "yang",
    "hou", "lai", "xi", "chang", "huang", "yao", "zhi", "jiao", "qu", "shan",
    "quan", "qiu", "an", "guang", "ma", "niu", "yun", "xia", "pao", "fei",
    "rong", "kuai", "shou", "sun", "bi", "juan", "li", "yu", "xian", "yin",
    "suan", "yi", "guo", "luo", "ni", "she", "cu", "mi", "hu", "cha",
    "wei", "wei", "mei", "nao", "zhang", "jing", "jue", "liao", "xie", "xun",
    "huan", "chuan", "huo", "sun", "yin", "zhi", "shi", "tang", "tun", "xi",
    "ren", "yu", "chi", "yi", "xiang", "bo", "yu", "hun", "cha", "sou",
    "mo", "xiu", "jin", "san", "zhuan", "nang", "pi", "wu", "gui", "pao",
    "xiu", "xiang", "tuo", "an", "yu", "bi", "geng", "ao", "jin", "chan",
    "xie", "lin", "ying", "xin", "dao", "cun", "chan", "wu", "zhi", "ou",
    "chong", "wu", "kai", "chang", "chuang", "song", "bian", "niu", "hu", "chu",
    "peng", "da", "yang", "zuo", "ni", "fu", "chao", "yi", "yi", "tong",
    "yan", "ce", "kai", "xun", "ke", "yun", "bei", "song", "qian", "kui",
    "kun", "yi", "ti", "quan", "qie", "xing", "fei", "chang", "wang", "chou",
    "hu", "cui", "yun", "kui", "e", "leng", "zhui", "qiao", "bi", "su",
    "qian", "yong", "jing", "qiao", "chong", "chu", "lin", "meng", "tian", "hui",
    "shuan", "yan", "wei", "hong", "min", "kang", "ta", "lv", "kun", "jiu",
    "lang", "yu", "chang", "xi", "wen", "hun", "e", "qu", "que", "he",
    "tian", "que", "han", "qiang", "pan", "qiang", "shui", "qi", "si", "cha",
    "feng", "yuan", "mu", "mian", "dun", "mi", "gu", "bian", "wen", "hang",
    "wei", "le", "gan", "shu", "long", "lu", "yang", "si", "tuo", "ling",
    "mao", "luo", "xuan", "pan", "tuo", "hong", "min", "jing", "huan", "wei",
    "lie", "jia", "zhen", "yin", "hui", "zhu", "ji", "xu", "hui", "tao",
    "xun", "jiang", "liu", "hu", "xun", "ru", "su", "wu", "lai", "wei",
    "zhuo", "juan", "cen", "bang", "xi", "mei", "huan", "zhu", "qi", "xi",
    "song", "du", "zhuo", "pi", "mian", "gan", "fei", "cong", "shen", "guan",
    "lu", "shuan", "xie", "yan", "mian", "jiao", "sou", "huang", "xu", "pen",
    "jian", "xuan", "wo", "mei", "yan", "qin", "ke", "she", "mang", "ying",
    "pu", "li", "ru", "ta", "hun", "bi", "xiu", "fu", "tang", "pang",
    "ming", "huang", "ying", "xiao", "lan", "cao", "hu", "luo", "huan", "lian",
    "zhu", "yi", "lu", "xuan", "gan", "shu", "si", "shan", "shao", "tong",
    "chan", "lai", "sui", "li", "dan", "chan", "lian", "ru", "pu", "bi",
    "hao", "zhuo", "han", "xie", "ying", "yue", "fen", "hao", "ba", "mian",
    "gui", "dang", "mi", "you", "chen", "ning", "qian", "qian", "wu", "liao",
    "qian", "huan", "jian", "jian", "chuo", "ya", "wu", "jiong", "ze", "yi",
    "er", "jia", "jing", "dai", "hou", "pang", "bu", "li", "qiu", "xiao",
    "ti", "qun", "kui", "wei", "huan", "lu", "chuan", "huang", "qiu", "xia",
    "ao", "gou", "ta", "liu", "xian", "lin", "ju", "xie", "miao", "sui",
    "la", "ji", "hui", "tuan", "zhi", "kao", "zhi", "ji", "e", "can",
    "xi", "ju", "chan", "jing", "nu", "mi", "fu", "bi", "yu", "che",
    "shuo", "fei", "yan", "wu", "yu", "bi", "jin", "zi", "gui", "niu",
    "yu", "si", "da", "zhou", "shan", "qie", "ya", "rao", "shu", "luan",
    "jiao", "pin", "cha", "li", "ping", "wa", "xian", "suo", "di", "wei",
    "e", "jing", "biao", "jie", "chang", "bi", "chan", "nu", "ao", "yuan",
    "ting", "wu", "gou", "mo", "pi", "ai", "pin", "chi", "li", "yan",
    "qiang", "piao", "chang", "lei", "zhang", "xi", "shan", "bi", "niao", "ma",
    "shuang", "ga", "ga", "fu", "nu", "zi", "jie", "jue", "bao", "zang",
    "si", "fu", "zou", "yi", "nu", "dai", "xiao", "hua", "pian", "li",
    "qi", "ke", "zhui", "can", "zhi", "wu", "ao", "liu", "shan", "biao",
    "cong", "chan", "ji", "xiang", "si", "yu", "zhou", "ge", "wan", "kuang",
    "yun", "pi", "shu", "gan", "xie", "fu", "zhou", "fu", "chu", "dai",
    "ku", "hang", "jiang", "geng", "xiao", "ti", "ling", "qi", "fei", "shang",
    "gun", "duo", "shou", "liu", "quan", "wan", "zi", "ke", "xiang", "ti",
    "miao", "hui", "si", "bian", "gou", "zhui", "min", "jin", "zhen", "ru",
    "gao", "li", "yi", "jian", "bin", "piao", "man", "lei", "mou", "sao",
    "xie", "liao", "zeng", "jiang", "qian", "qiao", "huan", "zuan", "yao", "ji",
    "chuan", "zai", "yong", "ding", "ji", "wei", "bin", "wen", "jue", "ke",
    "long", "dian", "dai", "po", "min", "jia", "er", "gong", "xu", "ya",
    "hang", "yao", "luo", "xi", "hui", "lian", "qi", "ying", "qi", "hu",
    "kun", "yan", "cong", "wan", "chen", "ju", "mao", "yu", "yuan", "xia",
    "nao", "ai", "tang", "jin", "huang", "ying", "cui", "cong", "xuan", "zhang",
    "pu", "can", "qu", "lu", "bi", "zan", "wen", "wei", "yun", "tao",
    "wu", "biao", "qi", "cha", "ma", "li", "pi", "miao", "yao", "rui",
    "jian", "chu", "cheng", "cong", "xiao", "fang", "pa", "zhu", "nai", "zhi",
    "zhe", "long", "jiu", "ping", "lu", "xia", "xiao", "you", "zhi", "tuo",
    "zhi", "ling", "gou", "di", "li", "duo", "cheng", "kao", "lao", "ya",
    "rao", "zhi", "zhen", "guang", "qi", "ting", "gua", "jiu", "hua", "heng",
    "gui", "jie", "luan", "juan", "an", "xu", "fan", "gu", "fu", "jue",
    "zi", "suo", "ling", "chu", "fen", "du", "qian", "zhao", "luo", "chui",
    "liang", "guo", "jian", "di", "ju", "zou", "shen", "nan", "zha", "lian",
    "lan", "ji", "pin", "ju", "qiu", "duan", "chui", "chen", "lv", "cha",
    "ju", "xuan", "mei", "ying", "zhen", "fei", "ta", "sun", "xie", "gao",
    "cui", "gao", "shuo", "bin", "rong", "zhu", "xie", "jin", "qiang", "qi",
    "chu", "tang", "zhu", "hu", "gan", "yue", "qing", "tuo", "jue", "qiao",
    "qin", "lu", "zun", "xi", "ju", "yuan", "lei", "yan", "lin", "bo",
    "cha", "you", "ao", "mo", "cu", "shang", "tian", "yun", "lian", "piao",
    "dan", "ji", "bin", "yi", "ren", "e", "gu", "ke", "lu", "zhi",
    "yi", "zhen", "hu", "li", "yao", "shi", "zhi", "quan", "lu", "zhe",
    "nian", "wang", "chuo", "zi", "cou", "lu", "lin", "wei", "jian", "qiang",
    "jia", "ji", "ji", "kan", "deng", "gai", "jian", "zang", "ou", "ling",
    "bu", "beng", "zeng", "pi", "pu", "ga", "la", "gan", "hao", "tan",
    "gao", "ze", "xin", "yun", "jiong", "he", "zan", "mao", "yu", "chang",
    "ni", "qi", "cheng", "ye", "chao", "yan", "hui", "bu", "han", "gui",
    "xuan", "kui", "ai", "ming", "tun", "xun", "yao", "xi", "nang", "ben",
    "shi", "kuang", "yi", "zhi", "zi", "gai", "jin", "zhen", "lai", "qiu",
    "ji", "dan", "fu", "chan", "ji", "xi", "di", "yu", "gou", "jin",
    "qu", "jian", "jiang", "pin", "mao", "gu", "wu", "gu", "ji", "ju",
    "jian", "pian", "kao", "qie", "sa", "bai", "ge", "bai", "mao", "mu",
    "cui", "jian", "san", "shu", "chang", "lu", "pu", "qu", "pie", "dao",
    "xian", "chuan", "dong", "ya", "yin", "ke", "yun", "pu", "chi", "jiao",
    "du", "die", "you", "yuan", "guo", "yue", "wo", "rong", "huang", "jing",
    "ruan", "tai", "gong", "zhun", "na", "yao", "qian", "long", "dong", "ka",
    "lu", "jia", "shen", "zhou", "zuo", "gua", "zhen", "qu", "zhi", "jing",
    "guang", "dong", "yan", "kuai", "sa", "hai", "pian", "zhen", "mi", "tun",
    "luo", "cuo", "pao", "wan", "niao", "jing", "yan", "fei", "yu", "zong",
    "ding", "jian", "cou", "nan", "mian", "wa", "e", "shu", "cheng", "ying",
    "ge", "lv", "bin", "teng", "zhi", "chuai", "gu", "meng", "sao", "shan",
    "lian", "lin", "yu", "xi", "yi", "sha", "xin", "she", "biao", "sa",
    "ju", "sou", "biao", "biao", "shu", "gou", "gu", "hu", "fei", "ji",
    "lan", "yu", "pei", "mao", "zhan", "jing", "ni", "liu", "yi", "yang",
    "wei", "dun", "qiang", "shi", "hu", "zhu", "xuan", "tai", "ye", "yang",
    "wu", "han", "men", "chao", "yan", "hu", "yu", "wei", "duan", "bao",
    "xuan", "bian", "tui", "liu", "man", "shang", "yun", "yi", "yu", "fan",
    "sui", "xian", "jue", "cuan", "biao", "dao", "xu", "xi", "li", "hu",
    "jiong", "hu", "fei", "shi", "si", "xian", "zhi", "qu", "hu", "fu",
    "zuo", "mi", "zhi", "ci", "zhen", "tiao", "qi", "chan", "xi", "zhuo",
    "xi", "rang", "te", "tan", "dui", "jia", "hui", "nv", "nen", "yang",
    "zi", "que", "qian", "min", "te", "qi", "dui", "mao", "men", "gang",
    "yu", "yu", "da", "xue", "miao", "ji", "gan", "dang", "huo", "che",
    "dun", "ya", "zhuo", "bian", "feng", "fa", "ai", "li", "long", "zha",
    "tong", "di", "la", "tuo", "fu", "xing", "mang", "xia", "qiao", "zhai",
    "dong", "nao", "ge", "wo", "qi", "dui", "bei", "ding", "chen", "du",
    "jie", "di", "xuan", "bian", "zhe", "gun", "sang", "qing", "qu", "dun",
    "deng", "jiang", "ca", "meng", "bo", "kan", "zhi", "fu", "fu", "xu",
    "mian", "kou", "dun", "miao", "dan", "sheng", "yuan", "yi", "sui", "zi",
    "chi", "mou", "lai", "jian", "di", "suo", "ya", "ni", "sui", "pi",
    "rui", "sou", "kui", "mao", "ke", "ming", "piao", "cheng", "kan", "lin",
    "gu", "ting", "bi", "quan", "tian", "fan", "zhen", "she", "wan", "tuan",
    "fu", "gang", "gu", "li", "yan", "pi", "lan", "li", "ji", "zeng",
    "he", "guan", "juan", "jin", "ga", "yi", "po", "zhao", "liao", "tu",
    "chuan", "shan", "men", "chai", "nv", "bu", "tai", "ju", "ban", "qian",
    "fang", "kang", "tou", "huo", "ba", "yu", "zheng", "gu", "ke", "po",
    "bu", "bo", "yue", "mu", "tan", "dian", "shuo", "shi", "xuan", "ta",
    "bi", "ni", "pi", "duo", "kao", "lao", "er", "you", "cheng", "jia",
    "nao", "ye", "dang", "diao", "yin", "kai", "zhu", "ding", "diu", "hua",
    "quan", "ha", "sha", "diao", "zheng", "se", "chong", "tang", "an", "ru",
    "lao", "lai", "te", "keng", "zeng", "li", "gao", "e", "cuo", "lve",
    "liu", "kai", "jian", "lang", "qin", "ju", "a", "qiang", "nuo", "ben",
    "de", "ke", "kun", "gu", "huo", "pei", "juan", "tan", "zi", "qie",
    "kai", "si", "e", "cha", "sou", "huan", "ai", "lou", "qiang", "fei",
    "mei", "mo", "ge", "juan", "na", "liu", "yi", "jia", "bin", "biao",
    "tang", "man", "luo", "yong", "zu", "xuan", "di", "chan", "jue", "pu",
    "lu", "dui", "lan", "pu", "cuan", "qiang", "deng", "huo", "zhuo", "yi",
    "cha", "biao", "zhong", "shen", "cuo", "zhi", "bi", "zi", "mo", "shu",
    "lv", "ji", "fu", "lang", "ke", "ren", "zhen", "ji", "se", "nian",
    "fu", "rang", "gui", "jiao", "hao", "xi", "po", "die", "hu", "yong",
    "jiu", "yuan", "bao", "zhen", "gu", "dong", "lu", "qu", "chi", "si",
    "er", "zhi", "gua", "xiu", "luan", "bo", "li", "gu", "yu", "xian",
    "ti", "wu", "miao", "an", "bei", "chun", "hu", "e", "ci", "mei",
    "wu", "yao", "jian", "ying", "zhe", "liu", "liao", "jiao", "jiu", "yu",
    "hu", "lu", "guan", "ne", "ding", "jie", "li", "shan", "li", "you",
    "gan", "ke", "dan", "zha", "pao", "zhu", "xuan", "jia", "ya", "yi",
    "zhi", "lao", "wu", "cuo", "xian", "sha", "zhu", "fei", "gu", "wei",
    "yu", "yu", "dan", "la", "yi", "hou", "chai", "lou", "jia", "sao",
    "chi", "mo", "ban", "ji", "huang", "biao", "luo", "ying", "zhai", "long",
    "yin", "chou", "ban", "lai", "yi", "dian", "pi", "dian", "qu", "yi",
    "song", "xi", "qiong", "zhun", "bian", "yao", "tiao", "dou", "ke", "yu",
    "xun", "ju", "yu", "yi", "cha", "na", "ren", "jin", "mei", "pan",
    "dang", "qia", "ge", "ken", "lian", "cheng", "lian", "jian", "biao", "chu",
    "ti", "bi", "ju", "duo", "da", "bei", "bao", "lv", "bian", "lan",
    "chi", "zhe", "qiang", "ru", "pan", "pi", "xu", "jun", "cun", "jin",
    "lei", "zi", "chao", "si", "huo", "lao", "tang", "ou", "lou", "jiang",
    "nou", "mo", "die", "ding", "dan", "ling", "ning", "gua", "kui", "ao",
    "tan", "han", "qi", "hang", "jie", "he", "ying", "ke", "han", "e",
    "zhuan", "nie", "man", "sang", "hao", "ru", "pin", "hu", "qian", "qiu",
    "ji", "chai", "hui", "ge", "meng", "fu", "pi", "rui", "xian", "hao",
    "jie", "gong", "dou", "yin", "chi", "han", "gu", "he", "li", "you",
    "ran", "zha", "qiu", "ling", "cheng", "you", "qiong", "jia", "nao", "zhi",
    "si", "qu", "ting", "kuo", "qi", "jiao", "yang", "mou", "shen", "zhe",
    "shao", "wu", "li", "chu", "fu", "qiang", "qing", "qi", "xi", "yu",
    "fei", "guo", "guo", "yi", "pi", "tiao", "quan", "wan", "lang", "meng",
    "chun", "rong", "nan", "fu", "kui", "ke", "fu", "sou", "yu", "you",
    "lou", "qiu", "bian", "mao", "qin", "ao", "man", "mang", "ma", "yuan",
    "xi", "chi", "tang", "pang", "shi", "huang", "cao", "piao", "tang", "xi",
    "xiang", "zhong", "zhang", "shuai", "mao", "peng", "hui", "pan", "shan", "huo",
    "meng", "chan", "lian", "mie", "li", "du", "qu", "fou", "ying", "qing",
    "xia", "shi", "zhu", "yu", "ji", "du", "ji", "jian", "zhao", "zi",
    "hu", "qiong", "po", "da", "sheng", "ze", "gou", "li", "si", "tiao",
    "jia", "bian", "chi", "kou", "bi", "xian", "yan", "quan", "zheng", "yun",
    "shi", "gang", "pa", "shao", "xiao", "qing", "ze", "qie", "zhu", "ruo",
    "qian", "tuo", "bi", "dan", "kong", "yuan", "xiao", "zhen", "kui", "huang",
    "hou", "gou", "fei", "li", "bi", "chi", "su", "mie", "dou", "lu",
    "duan", "gui", "dian", "zan", "deng", "bo", "lai", "zhou", "yu", "yu",
    "chong", "xi", "nie", "nv", "chuan", "shan", "yi", "bi", "zhong", "ban",
    "fang", "ge", "lu", "zhu", "ze", "xi", "shao", "wei", "meng", "shou",
    "cao", "chong", "meng", "qin", "niao", "jia", "qiu", "sha", "bi", "di",
    "qiang", "suo", "jie", "tang", "xi", "xian", "mi", "ba", "li", "tiao",
    "xi", "zi", "can", "lin", "zong", "san", "hou", "zan", "ci", "xu",
    "rou", "qiu", "jiang", "gen", "ji", "yi", "ling", "xi", "zhu", "fei",
    "jian", "pian", "he", "yi", "mi", "zhi", "qi", "qi", "yao", "dao",
    "fu", "qu", "jiu", "ju", "lie", "zi", "zan", "nan", "zhe", "jiang",
    "shi", "ding", "gan", "zhou", "yi", "gu", "cu", "tuo", "xian", "ming",
    "zhi", "yan", "shai", "cheng", "tu", "lei", "kun", "pei", "hu", "ti",
    "xu", "hai", "tang", "lao", "bu", "jiao", "xi", "ju", "li", "xun",
    "shi", "cuo", "dun", "qiong", "xue", "cu", "bie", "bao", "ta", "jian",
    "fu", "qiang", "zhi", "fu", "shan", "li", "tuo", "jia", "bo", "tai",
    "kui", "qiao", "bi", "xian", "xian", "ji", "jiao", "liang", "ji", "chuo",
    "huai", "chi", "zhi", "dian", "bo", "zhi", "jian", "die", "chuai", "zhong",
    "ju", "duo", "cuo", "pian", "rou", "nie", "man", "qi", "chu", "jue",
    "pu", "fan", "cu", "zhu", "lin", "chan", "lie", "zuan", "xie", "zhi",
    "diao", "mo", "xiu", "mo", "pi", "hu", "jue", "shang", "gu", "zi",
    "gong", "su", "zhi", "zi", "qing", "jing", "yu", "li", "wen", "ting",
    "ji", "pei", "fei", "sha", "yin", "ai", "xian", "mai", "chen", "ju",
    "bao", "tiao", "zi", "ken", "yu", "chuo", "wo", "mian", "yuan", "tuo",
    "zhui", "sun", "juan", "ju", "luo", "qu", "chou", "qiong", "luan", "wu",
    "zan", "mou", "ao", "liu", "bei", "xin", "you", "fang", "ba", "ping",
    "nian", "lu", "su", "fu", "hou", "tai", "gui", "jie", "wei", "er",
    "ji", "jiao", "xiang", "xun", "geng", "li", "lian", "jian", "shi", "tiao",
    "gun", "sha", "huan", "ji", "qing", "ling", "zou", "fei", "kun", "chang",
    "gu", "ni", "nian", "diao", "shi", "zi", "fen", "die", "e", "qiu",
    "fu", "huang", "bian", "sao", "ao", "qi", "ta", "guan", "yao", "le",
    "biao", "xue", "man", "min", "yong", "gui", "shan", "zun", "li", "da",
    "yang", "da", "qiao", "man", "jian", "ju", "rou", "gou", "bei", "jie",
    "tou", "ku", "gu", "di", "hou", "ge", "ke", "bi", "lou", "qia",
    "kuan", "bin", "du", "mei", "ba", "yan", "liang", "xiao", "wang", "chi",
    "xiang", "yan", "tie", "tao", "yong", "biao", "kun", "mao", "ran", "tiao",
    "ji", "zi", "xiu", "quan", "jiu", "bin", "huan", "lie", "mo", "hui",
    "mi", "ji", "jun", "zhu", "mi", "qi", "ao", "she", "lin", "dai",
    "chu", "you", "xia", "yi", "qu", "du", "li", "qing", "can", "an",
    "fen", "you", "wu", "yan", "xi", "qiu", "han", "zha",
};

// Where each initial letter begins in the order of the collator for "zh":
// 阿八嚓耷婀发旮哈丌咔垃妈嗯喔趴七蚺仨他挖夕丫匝
// (22 of the 6763 characters sort among the characters of another letter than the
// initial of their own syllable).
const char16_t kInitialBoundaryCharacters[kInitialCount] = {
    u'\u963F', u'\u516B', u'\u5693', u'\u8037', u'\u5A40', u'\u53D1', u'\u65EE', u'\u54C8',
    u'\u4E0C', u'\u5494', u'\u5783', u'\u5988', u'\u55EF', u'\u5594', u'\u8DB4', u'\u4E03',
    u'\u86BA', u'\u4EE8', u'\u4ED6', u'\u6316', u'\u5915', u'\u4E2B', u'\u531D',
};

const char kInitialLetters[kInitialCount] = {
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'j', 'k', 'l', 'm',
    'n', 'o', 'p', 'q', 'r', 's', 't', 'w', 'x', 'y', 'z',
};

}  // namespace kavrin::pova::common::phonetic_data
