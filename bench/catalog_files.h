/*
 * Fills a message table in memory and saves it as a catalogue file, once for businesses and once
 * for halls. Columns are added first, because the cells are then set by column index and so depend
 * on that order. Each cell follows from the row number alone, so the same count gives the same
 * content in every run.
 */
#pragma once

// The catalogue files of the benchmarks, generated: businesses and service halls.

#include <string>

#include "appdata/catalog_texts.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/net/net_xml_message.h"

namespace bench {

inline constexpr const char* kBusinessWords[] = {"音乐", "资讯", "套餐", "流量",
                                                 "短信", "游戏", "生活", "彩铃"};

// `count` businesses whose names mix eight words with their number ("音乐业务12号"), in the
// catalogue's nine columns.
inline void WriteBusinessFile(const std::string& path, int count) {
    namespace ct = kavrin::pova::orlen::catalog_texts;
    kavrin::net::NetXmlMessage businesses;
    for (const char* column : {"code", "reference", "name", "description", "category", "brand", "smsCommand",
                               "smsNumber", "online"}) {
        businesses.AddListColumn(column);
    }
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Data rows count from 1 in the message, columns from 0.
        const int row = i + 1;
        businesses.SetListValue(row, 0, "B" + n);
        businesses.SetListValue(row, 1, "Z" + n);
        // For i = 120 the word index is 0, which gives 音乐业务120号; the description below takes word
        // 3 and the price 20.
        businesses.SetListValue(row, 2, std::string(kBusinessWords[i % 8]) + "业务" + n + "号");
        businesses.SetListValue(
            row, 3, "每月" + std::to_string(i % 50) + "元，含" + kBusinessWords[(i + 3) % 8] + "服务");
        businesses.SetListValue(row, 4, std::string(ct::kCategoryWords[static_cast<std::size_t>(i % 8)]));
        businesses.SetListValue(row, 5, std::string(ct::kModeWords[static_cast<std::size_t>(i % 3)]));
        businesses.SetListValue(row, 6, "KT" + n);
        businesses.SetListValue(row, 7, "10658" + std::to_string(100 + i % 900));
        // Multiples of 4 have word index 0 or 4, so all 音乐 and 短信 businesses get 0 and the other
        // words get 1.
        businesses.SetListValue(row, 8, i % 4 == 0 ? "0" : "1");
    }
    businesses.SaveToFile(path);
}

// `count` halls in the hall catalogue's twelve columns, spread over about half a degree around
// 23.1, 113.4.
inline void WriteHallFile(const std::string& path, int count) {
    kavrin::net::NetXmlMessage halls;
    for (const char* column : {"hallCode", "district", "name", "shortName", "address", "landmark", "services",
                               "hours", "hallKind", "phone", "latitude", "longitude"}) {
        halls.AddListColumn(column);
    }
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Same order as the columns above. Latitude runs from 22.9 to 23.38 and longitude from
        // 113.1 to 113.628; as 97 and 89 share no factor, a position repeats only after 8,633
        // halls.
        const std::string cells[] = {"H" + n,
                                     "东城",
                                     "第" + n + "营业厅",
                                     "营业厅" + n,
                                     "望江路" + n + "号",
                                     "广场",
                                     "全业务",
                                     "9:00-21:00",
                                     "自营厅",
                                     "020-8123" + n,
                                     kavrin::KavrinConvert::DoubleText(22.9 + (i % 97) * 0.005),
                                     kavrin::KavrinConvert::DoubleText(113.1 + (i % 89) * 0.006)};
        // The 12 must match both the column list and the cells.
        for (int c = 0; c < 12; ++c) halls.SetListValue(i + 1, c, cells[c]);
    }
    halls.SaveToFile(path);
}

}  // namespace bench
