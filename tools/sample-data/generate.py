#!/usr/bin/env python3
"""Writes the sample data of the application bundle: the data files under resources/data in the
XML form of the message model, and the PNG icons and pictures under resources/images. Also the
demo update files under tools/demo-service/update-files: newer copies of some data files, one
folder per update group, that the demo's FTP server offers to the client.

Everything here is invented: the carrier (珀瓦移动), its places, halls, hotspots and services.
Each kind of data is written to its own file, so that a data update can replace any one of them.
The names of files, columns and fields are those of appdata/catalog_texts.h.

Usage: generate.py [--out DIR]   (DIR defaults to the repository root)
"""

import argparse
import math
import os
import sys
from xml.sax.saxutils import escape

# ---------------------------------------------------------------------------------------------
# The XML form of a message: exactly the layout the message library writes.


def _text(value):
    return escape(value, {})  # &, < and >


def _attr(value):
    return escape(value, {'"': "&quot;"})


def message_xml(fields=None, columns=(), rows=()):
    """A document of two tables: the field table (one row of named fields) and the list table."""
    fields = fields or []
    out = ['\ufeff<?xml version="1.0" encoding="UTF-8" standalone="yes"?>', "<message>", '  <tables count="2">']
    for position, (names, table_rows) in enumerate(
        [([n for n, _ in fields], [[v for _, v in fields]] if fields else []), (list(columns), list(rows))], 1
    ):
        out.append(f'    <table position="{position}">')
        if names:
            out.append("      <columns>")
            for c, name in enumerate(names, 1):
                out.append(f'        <column position="{c}" name="{_attr(name)}" />')
            out.append("      </columns>")
        else:
            out.append("      <columns />")
        if table_rows:
            out.append(f'      <rows count="{len(table_rows)}">')
            for r, row in enumerate(table_rows, 1):
                assert len(row) == len(names), (names, row)
                out.append(f'        <row position="{r}">')
                for cell in row:
                    cell = str(cell)
                    out.append(f"          <cell>{_text(cell)}</cell>" if cell else "          <cell />")
                out.append("        </row>")
            out.append("      </rows>")
        else:
            out.append('      <rows count="0" />')
        out.append("    </table>")
    out.append("  </tables>")
    out.append("</message>")
    return "\n".join(out) + "\n"


class Writer:
    def __init__(self, root, base="resources"):
        self.root = root
        self.base = os.path.join(root, base)
        self.written = []

    def path(self, relative):
        path = os.path.join(self.base, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    def data(self, relative, fields=None, columns=(), rows=()):
        with open(self.path(relative), "w", encoding="utf-8", newline="\n") as f:
            f.write(message_xml(fields, columns, rows))
        self.written.append(relative)


# ---------------------------------------------------------------------------------------------
# Names shared with appdata/catalog_texts.h.

MENU_COLUMNS = ["noticeText1", "outcomeText", "noticeText3", "noticeText4", "itemId"]
CODE, NAME = "code", "name"
SMS_COMMAND, SMS_NUMBER = "smsCommand", "smsNumber"
# Where the client sends a command whose record names no number (screens/business/texts.h).
DEFAULT_SMS_NUMBER = "10658000"
DEFAULT_AREA, DEFAULT_SUB_AREA = "20", "201"

CATEGORIES = [  # word, menu title, menu detail
    ("plans", "套餐业务", "通话、短信与流量的组合套餐"),
    ("vas", "增值业务", "彩铃、来电提醒等贴心功能"),
    ("data", "手机上网", "流量包与上网月包"),
    ("bundle", "短彩信包", "短信、彩信优惠包"),
    ("paper", "手机报", "每天早晚送达的资讯"),
    ("music", "音乐娱乐", "歌曲、戏曲与故事"),
    ("quick", "短信速办", "发一条短信就能办的业务"),
    ("game", "休闲游戏", "益智小游戏与棋牌"),
]
# What each category's pictures show: its menu icon, its picture, and the pictures of its
# businesses that have their own.
CATEGORY_GLYPHS = {"plans": "package", "vas": "plus", "data": "globe", "bundle": "envelope",
                   "paper": "newspaper", "music": "note", "quick": "bolt", "game": "gamepad"}
BRANDS = ["星程", "悦行", "青禾"]

# The titles of the seven account screens: the group keys of the my-mobile functions.
MY_MOBILE_GROUPS = ["话费使用情况", "套餐余量查询", "已订业务查询", "短信业务管理", "我的推荐服务", "我的积分查询", "我的账单查询"]

# ---------------------------------------------------------------------------------------------
# Businesses: code, name, description, category, brand (or ""), SMS command, number, online.

BUSINESSES = [
    ("PL1001", "星程商务套餐58元", "每月含国内通话300分钟，适合经常出差的商务人士", "plans", "星程", "KTSW58", "10658101", "1"),
    ("PL1002", "星程商务套餐88元", "每月含国内通话600分钟和500MB流量", "plans", "星程", "KTSW88", "10658101", "1"),
    ("PL1003", "悦行校园套餐", "在校学生专享，校园内通话低至每分钟5分钱", "plans", "悦行", "KTXY", "10658102", "1"),
    ("PL1004", "悦行流量套餐", "每月含1GB流量，手机上网更畅快", "plans", "悦行", "KTYXLL", "10658102", "1"),
    ("PL1005", "青禾亲情套餐", "设置三个亲情号码，互打免费", "plans", "青禾", "KTQQ", "10658103", "0"),
    ("PL1006", "青禾长话套餐", "国内长途每分钟一毛钱", "plans", "青禾", "KTCH", "10658103", "0"),
    ("VA2001", "彩铃乐听", "用您喜欢的歌曲代替单调的回铃音", "vas", "星程", "KTCL", "10658201", "1"),
    ("VA2002", "来电提醒", "关机或不在服务区时的来电，开机后短信告诉您", "vas", "悦行", "KTLDTX", "10658201", "1"),
    ("VA2003", "语音信箱", "无法接听时请来电者留言，随时收听", "vas", "青禾", "KTYYXX", "10658202", "1"),
    ("VA2004", "号码管家", "拦截骚扰电话与垃圾短信", "vas", "星程", "KTHMGJ", "10658202", "0"),
    ("VA2005", "呼叫转移助手", "把来电转移到您指定的号码", "vas", "悦行", "KTHZ", "10658203", "1"),
    ("VA2006", "通讯录备份", "把手机通讯录安全备份到网上", "vas", "青禾", "KTTXL", "10658203", "1"),
    ("DT3001", "流量加油包10元", "当月有效的100MB国内流量", "data", "", "KTJY10", "10658301", "1"),
    ("DT3002", "夜间流量包", "每晚23点至次日7点可用的1GB流量", "data", "", "KTYJ", "10658301", "1"),
    ("DT3003", "假日流量包", "周末与法定节假日可用的500MB流量", "data", "悦行", "KTJR", "10658302", "1"),
    ("DT3004", "手机上网月包30元", "每月300MB国内流量，超出部分按标准资费", "data", "星程", "KTSW30", "10658302", "1"),
    ("DT3005", "流量结转服务", "当月未用完的流量可转到下月继续使用", "data", "青禾", "KTJZ", "10658303", "0"),
    ("BD4001", "短信包100条", "每月100条国内短信", "bundle", "", "KTDX100", "10658401", "1"),
    ("BD4002", "短信包300条", "每月300条国内短信，群发更划算", "bundle", "", "KTDX300", "10658401", "1"),
    ("BD4003", "彩信包50条", "每月50条国内彩信，分享图片更方便", "bundle", "", "KTCX50", "10658402", "1"),
    ("BD4004", "短彩组合包", "每月短信200条加彩信20条", "bundle", "青禾", "KTDC", "10658402", "0"),
    # Its edition picker sends to the default number, so the subscription names no number either.
    ("NP5001", "珀瓦晨报", "每天清晨送上当日要闻，早中晚三个版本任选", "paper", "", "KTCB", "", "1"),
    ("NP5002", "财经早知道", "股市行情与理财资讯", "paper", "", "KTCJ", "10658501", "1"),
    ("NP5003", "体育快讯", "赛事比分与体坛新闻第一时间送达", "paper", "", "KTTY", "10658502", "1"),
    ("NP5004", "健康生活报", "养生保健与生活小窍门", "paper", "", "KTJK", "10658502", "1"),
    ("NP5005", "天气早晚报", "每天早晚两次本地天气预报", "paper", "", "KTTQ", "10658503", "1"),
    ("MU6001", "每日一曲", "每天推荐一首好歌，彩铃试听一键设置", "music", "悦行", "KTMRYQ", "10658601", "1"),
    ("MU6002", "音乐随身听", "海量正版歌曲在线收听", "music", "星程", "KTYYST", "10658601", "1"),
    ("MU6003", "戏曲天天听", "经典戏曲名段每日更新", "music", "青禾", "KTXQ", "10658602", "0"),
    ("MU6004", "儿童故事会", "睡前故事与儿歌，陪伴孩子成长", "music", "青禾", "KTGS", "10658602", "1"),
    # What is done once by a text message (a query, an exchange of points, stopping the line):
    # nothing to order online, nothing one then holds.
    ("QK7001", "话费余额查询", "发送短信查询当前话费余额", "quick", "", "CXYE", "10658701", "0"),
    ("QK7002", "积分兑换", "用积分兑换话费或流量", "quick", "", "JFDH", "10658701", "0"),
    ("QK7003", "停开机办理", "手机丢失时可凭身份证号码办理停机", "quick", "", "TJ", "10658702", "0"),
    ("QK7004", "套餐余量查询", "查询本月套餐内剩余的通话、短信与流量", "quick", "", "CXYL", "10658702", "0"),
    # Names no SMS number: its commands go to the default number, as its period picker's do.
    ("QK7005", "账单短信", "每月初把上月账单发到您的手机", "quick", "", "KTZD", "", "1"),
    ("GM8001", "益智小游戏", "每周更新的休闲益智游戏", "game", "悦行", "KTYZ", "10658801", "0"),
    ("GM8002", "棋牌天地", "象棋、围棋、斗地主在线对弈", "game", "星程", "KTQP", "10658801", "1"),
    ("GM8003", "趣味答题", "每日答题赢积分", "game", "青禾", "KTDT", "10658802", "1"),
    ("GM8004", "连连看乐园", "经典连连看，闯关赢奖品", "game", "悦行", "KTLLK", "10658802", "1"),
]

# Businesses with a picture of their own (the rest show their category's picture).
OWN_PICTURES = ["PL1001", "PL1003", "VA2001", "VA2005", "DT3001", "NP5001", "MU6001", "QK7003", "GM8002"]

# ---------------------------------------------------------------------------------------------
# Areas and sub-areas (the home area first). A sub-area's name is its own: the client shows it
# after its area's ("枫渡城区").

AREAS = [
    ("20", "云汀", [("201", "东城"), ("202", "西城"), ("203", "南湖"), ("204", "北岭")]),
    ("21", "云崖", [("211", "城区"), ("212", "新区")]),
    ("22", "枫渡", [("221", "城区"), ("222", "港区"), ("223", "北郊")]),
    ("23", "雾川", [("231", "城区"), ("232", "东乡")]),
    ("24", "星垣", [("241", "城区"), ("242", "开发区")]),
    ("25", "晴岭", [("251", "城区"), ("252", "山区")]),
    ("26", "月湾", [("261", "城区"), ("262", "渔港"), ("263", "新城")]),
    ("27", "松汀", [("271", "城区"), ("272", "西乡")]),
    ("28", "烟汀", [("281", "城区"), ("282", "南郊")]),
    ("29", "鹿鸣", [("291", "城区"), ("292", "高新区")]),
    ("30", "翠屿", [("301", "本岛"), ("302", "外岛")]),
]


def local_name(sub_area):
    """A sub-area as the carrier calls it: by its own name in the home area, after its area's
    name elsewhere."""
    home = AREAS[0][0]
    return next((sub_name if code == home else name + sub_name)
                for code, name, subs in AREAS for sub_code, sub_name in subs if sub_code == sub_area)

# ---------------------------------------------------------------------------------------------
# Halls and hotspots around the default map position, placed by distance (km) and bearing with
# the application's own plane formula (111 km a degree on both axes).

CENTRE = (23.13, 113.37)


def place(distance_km, bearing_degrees):
    a = math.radians(bearing_degrees)
    lat = CENTRE[0] + distance_km * math.cos(a) / 111.0
    lon = CENTRE[1] + distance_km * math.sin(a) / 111.0
    return f"{lat:.6f}", f"{lon:.6f}"


HALLS = [  # code, district, name, short name, address, landmark, services, hours, kind, phone, km, bearing
    ("H2001", "东城", "东城中心营业厅", "东城中心", "东城区望江路18号", "望江广场东侧", "全业务办理、新号入网、宽带受理、手机维修", "周一至周日 9:00-21:00", "自营厅", "020-81230001", 0.3, 40),
    ("H2002", "东城", "望江路营业厅", "望江路", "东城区望江路206号", "地铁望江站B出口", "缴费充值、套餐变更、补换卡", "周一至周日 9:00-19:00", "自营厅", "020-81230002", 0.7, 160),
    ("H201", "东城", "学府路合作厅", "学府路", "东城区学府路33号", "云汀大学南门", "缴费充值、手机销售", "周一至周五 10:00-20:00", "合作厅", "", 0.9, 280),
    ("H2003", "西城", "西城旗舰营业厅", "西城旗舰", "西城区锦华大道99号", "锦华购物中心一楼", "全业务办理、终端体验、宽带受理", "周一至周日 9:00-21:30", "自营厅", "020-81230003", 1.6, 250),
    ("H2004", "西城", "荔湾街营业厅", "荔湾街", "西城区荔湾街12号", "荔湾菜市场对面", "缴费充值、套餐变更、补换卡", "周一至周六 9:00-18:00", "自营厅", "020-81230004", 2.8, 300),
    ("H202", "南湖", "南湖合作厅", "南湖", "南湖区湖滨路7号", "南湖公园北门", "缴费充值", "周一至周日 10:00-18:00", "合作厅", "", 3.9, 190),
    ("H2005", "南湖", "南湖新城营业厅", "南湖新城", "南湖区新城大道168号", "新城商务大厦", "全业务办理、集团业务、宽带受理", "周一至周日 9:00-20:00", "自营厅", "020-81230005", 5.4, 170),
    ("H2006", "北岭", "北岭营业厅", "北岭", "北岭区岭南路45号", "北岭汽车站", "缴费充值、套餐变更、补换卡、新号入网", "周一至周日 9:00-19:00", "自营厅", "020-81230006", 7.7, 10),
    ("H203", "北岭", "北岭工业园合作厅", "工业园", "北岭区工业园三路2号", "工业园管委会", "缴费充值、手机销售", "周一至周五 9:00-18:00", "合作厅", "", 10.2, 35),
    ("H2007", "东城", "东湖科技园营业厅", "东湖科技园", "东城区科技园二路8号", "科技园创新大楼", "全业务办理、集团业务", "周一至周五 9:00-18:00", "自营厅", "020-81230007", 12.5, 80),
    ("H2008", "南湖", "南湖机场营业厅", "机场", "南湖区机场路1号航站楼", "航站楼到达层", "新号入网、国际漫游、缴费充值", "周一至周日 6:00-24:00", "自营厅", "020-81230008", 15.8, 140),
    ("H204", "西城", "西城镇合作厅", "西城镇", "西城区西城镇中山街20号", "镇政府旁", "缴费充值", "周一至周日 9:00-17:00", "合作厅", "", 18.9, 230),
]

HOTSPOTS = [  # code, network, name, district, venue, address, landmark, coverage, km, bearing
    ("W001", "POVA-WLAN", "望江广场热点", "东城", "商业广场", "东城区望江路18号", "望江广场", "广场一楼至三楼公共区域", 0.2, 20),
    ("W002", "POVA-WLAN", "东城中心营业厅热点", "东城", "营业厅", "东城区望江路18号", "东城中心营业厅", "营业厅内", 0.3, 42),
    ("W003", "POVA-WLAN", "地铁望江站热点", "东城", "地铁站", "东城区望江路地铁站", "地铁望江站", "站厅层", 0.6, 150),
    ("W004", "POVA-WLAN", "云汀大学图书馆热点", "东城", "校园", "东城区学府路33号", "云汀大学", "图书馆一至五楼", 0.9, 275),
    ("W005", "POVA-EDU", "云汀大学教学楼热点", "东城", "校园", "东城区学府路35号", "云汀大学", "第一至第三教学楼", 1.2, 285),
    ("W006", "POVA-WLAN", "锦华购物中心热点", "西城", "商业广场", "西城区锦华大道99号", "锦华购物中心", "商场全部楼层", 1.7, 248),
    ("W007", "POVA-WLAN", "荔湾茶楼热点", "西城", "餐饮", "西城区荔湾街30号", "荔湾茶楼", "二楼大厅", 2.9, 305),
    ("W008", "POVA-WLAN", "南湖公园热点", "南湖", "公园", "南湖区湖滨路1号", "南湖公园", "北门广场与湖心亭", 3.8, 195),
    ("W009", "POVA-WLAN", "新城商务大厦热点", "南湖", "写字楼", "南湖区新城大道168号", "新城商务大厦", "大堂与二楼会议区", 5.3, 172),
    ("W010", "POVA-WLAN", "南湖会展中心热点", "南湖", "会展", "南湖区会展路6号", "南湖会展中心", "一号至三号展馆", 6.1, 160),
    ("W011", "POVA-WLAN", "北岭汽车站热点", "北岭", "交通枢纽", "北岭区岭南路45号", "北岭汽车站", "候车大厅", 7.6, 12),
    ("W012", "POVA-WLAN", "北岭体育馆热点", "北岭", "体育场馆", "北岭区体育路3号", "北岭体育馆", "看台与大厅", 8.4, 355),
    ("W013", "POVA-WLAN", "工业园食堂热点", "北岭", "餐饮", "北岭区工业园三路6号", "工业园管委会", "食堂一楼", 10.1, 37),
    ("W014", "POVA-WLAN", "科技园创新大楼热点", "东城", "写字楼", "东城区科技园二路8号", "科技园创新大楼", "大楼一至十层", 12.4, 78),
    ("W015", "POVA-WLAN", "东湖咖啡馆热点", "东城", "餐饮", "东城区东湖路66号", "东湖", "店内", 13.6, 95),
    ("W016", "POVA-WLAN", "机场航站楼热点", "南湖", "交通枢纽", "南湖区机场路1号", "航站楼", "出发层与到达层", 15.9, 141),
    ("W017", "POVA-WLAN", "南湖温泉酒店热点", "南湖", "酒店", "南湖区温泉大道88号", "南湖温泉", "大堂与客房", 16.8, 120),
    ("W018", "POVA-WLAN", "西城镇文化站热点", "西城", "文化场馆", "西城区西城镇中山街22号", "镇政府", "文化站阅览室", 18.7, 228),
    ("W019", "POVA-WLAN", "北岭水库景区热点", "北岭", "景区", "北岭区水库路", "北岭水库", "游客中心", 19.4, 5),
    ("W020", "POVA-WLAN", "南湖高铁站热点", "南湖", "交通枢纽", "南湖区站前路1号", "南湖高铁站", "候车大厅", 19.8, 200),
]

MAP_SPANS = [(1, 0.02), (2, 0.04), (5, 0.09), (10, 0.18), (20, 0.36), (50, 0.9)]

# ---------------------------------------------------------------------------------------------
# The my-mobile functions: group, title, SMS command, number, target key.

FUNCTIONS = [
    (MY_MOBILE_GROUPS[0], "查询本月话费", "CXHF", "10658001", "fee-month"),
    (MY_MOBILE_GROUPS[0], "查询上月话费", "CXSYHF", "10658001", "fee-last-month"),
    (MY_MOBILE_GROUPS[1], "查询套餐余量", "CXYL", "10658702", "package"),
    (MY_MOBILE_GROUPS[2], "查询已订业务", "CXYW", "10658002", "subscribed"),
    (MY_MOBILE_GROUPS[2], "退订全部增值业务", "QXTD", "10658002", "cancel-all"),
    (MY_MOBILE_GROUPS[3], "查询短信业务", "CXDX", "10658003", "sms-list"),
    (MY_MOBILE_GROUPS[3], "退订短信业务", "TDDX", "10658003", "sms-cancel"),
    (MY_MOBILE_GROUPS[3], "短信业务帮助", "BZ", "10658003", "sms-help"),
    (MY_MOBILE_GROUPS[5], "查询积分", "CXJF", "10658701", "points"),
    (MY_MOBILE_GROUPS[6], "查询上月账单", "CXZD", "10658703", "bill"),
]

# ---------------------------------------------------------------------------------------------
# Menus: title, detail, icon, note, target key.

MENUS = {
    "data/menu_home.xml": [
        ("我的移动", "话费、套餐、积分与账单", "home_my_mobile.png", "", "my-mobile"),
        ("业务大厅", "浏览并办理各类业务", "home_business.png", "", "business"),
        ("推荐服务", "为您精选的实用服务", "home_recommended.png", "", "recommended"),
        ("客户服务", "营业厅、热点与常见问题", "home_customer_care.png", "", "customer-care"),
        ("公告通知", "最新公告与优惠消息", "home_notices.png", "", "notices"),
    ],
    "data/menu_my_mobile.xml": [
        (MY_MOBILE_GROUPS[0], "本月和历史月份的话费", "my_fee_use.png", "", "fee-use"),
        (MY_MOBILE_GROUPS[1], "套餐内通话、短信与流量的余量", "my_package.png", "", "package"),
        (MY_MOBILE_GROUPS[2], "您已开通的业务", "my_business.png", "", "business"),
        (MY_MOBILE_GROUPS[3], "已订购的短信业务，可在线退订", "my_sms_business.png", "", "sms-business"),
        (MY_MOBILE_GROUPS[4], "为您推荐的服务", "my_recommended.png", "", "recommended"),
        (MY_MOBILE_GROUPS[5], "可用积分、本年新增与年底清零", "my_points.png", "", "points"),
        (MY_MOBILE_GROUPS[6], "近六个月的账单", "my_bills.png", "", "bills"),
    ],
    "data/menu_customer_care.xml": [
        ("营业厅", "附近营业厅、查询与排队预约", "care_halls.png", "", "halls"),
        ("常见问题", "业务办理中的常见问题解答", "care_questions.png", "", "questions"),
        ("WLAN热点", "附近热点与热点查询", "care_wlan.png", "", "wlan"),
        ("在线咨询", "把您的问题用短信发给客服", "care_online.png", "", "online"),
    ],
    "data/menu_settings.xml": [
        ("归属地设置", "选择您的号码归属地区", "settings_area.png", "", "area"),
        ("客户端设置", "定位方式、附近数量等", "settings_client.png", "", "client"),
        ("意见建议", "告诉我们您的想法", "settings_suggestion.png", "", "suggestion"),
        ("数据更新", "下载最新的业务数据", "settings_update.png", "", "update"),
        ("关于", "版本与服务说明", "settings_about.png", "", "about"),
        ("调试日志", "客户端运行记录", "settings_log.png", "", "log"),
    ],
    "data/menu_hall.xml": [
        ("附近营业厅", "在地图上查看离您最近的营业厅", "hall_nearby.png", "", "nearby"),
        ("营业厅查询", "按名称或地址查找营业厅", "hall_search.png", "", "search"),
        ("我的排队", "查看排队预约情况", "hall_queue.png", "", "queue"),
    ],
    "data/menu_wlan.xml": [
        ("附近热点", "在地图上查看离您最近的热点", "wlan_nearby.png", "", "nearby"),
        ("热点查询", "按名称或地址查找热点", "wlan_search.png", "", "search"),
    ],
}
BUSINESS_MENU = "data/menu_business.xml"
BUSINESS_MENU_EXTRA = ("WLAN服务", "热点查询与附近热点地图", "business_wlan.png", "", "wlan")
# Each menu icon shows what its row opens. The fee usage icon, which the function lists of the
# fee tab show on every row, has the tab's bars.
MENU_GLYPHS = {f"business_{word}.png": glyph for word, glyph in CATEGORY_GLYPHS.items()} | {
    "business_wlan.png": "wave",
    "home_my_mobile.png": "mobile", "home_business.png": "grid", "home_recommended.png": "star",
    "home_customer_care.png": "person", "home_notices.png": "bell",
    "my_fee_use.png": "bars", "my_package.png": "pie", "my_business.png": "check",
    "my_sms_business.png": "envelope", "my_recommended.png": "star", "my_points.png": "gift",
    "my_bills.png": "receipt",
    "care_halls.png": "house", "care_questions.png": "question", "care_wlan.png": "wave",
    "care_online.png": "bubble",
    "settings_area.png": "pin", "settings_client.png": "gear", "settings_suggestion.png": "pencil",
    "settings_update.png": "download", "settings_about.png": "info", "settings_log.png": "page",
    "hall_nearby.png": "pin", "hall_search.png": "search", "hall_queue.png": "clock",
    "wlan_nearby.png": "pin", "wlan_search.png": "search",
}

NOTICES = [  # id, title, detail, text
    ("N2012030101", "春季流量优惠活动开始了", "3月1日至4月30日", "活动期间办理任意流量包，即送同等流量一个月。详情请咨询各营业厅。"),
    ("N2012031502", "系统升级公告", "3月20日凌晨0:00-4:00", "为提供更好的服务，我公司将于3月20日凌晨进行系统升级，期间话费查询暂停，敬请谅解。"),
    ("N2012040103", "东湖科技园营业厅开业", "4月1日起正式营业", "东湖科技园营业厅位于科技园二路8号，提供全业务办理与集团业务服务。"),
]
QUESTIONS = [  # key, question, second line, answer
    ("Q001", "如何查询话费余额？", "话费查询", "编辑短信CXYE发送到10658701，即可收到当前话费余额。也可在本客户端“我的移动”中查询。"),
    ("Q002", "手机丢失后怎么办？", "停机办理", "请尽快编辑短信“TJ+身份证号码”发送到10658702办理停机，再到营业厅补办新卡。"),
    ("Q003", "流量包当月没用完可以转到下月吗？", "流量结转", "开通流量结转服务后，当月未用完的套餐内流量可转到下月继续使用。"),
    ("Q004", "如何更改套餐？", "套餐变更", "套餐变更次月生效，可通过本客户端业务大厅或到营业厅办理。"),
    ("Q005", "营业厅排队预约怎么用？", "排队预约", "在“客户服务-营业厅”中选择支持预约的营业厅，点“预约排队”，选择业务类型后点“预约”，即可取得该营业厅当前排队的号码。预约只在营业时间内受理。"),
]
RECOMMENDED = [  # key, name, detail, text
    ("R001", "流量加油包", "流量不够用时随时加油", "流量加油包10元含100MB国内流量，当月有效，发送KTJY10到10658301即可开通。"),
    ("R002", "来电提醒", "不错过任何一个来电", "关机或不在服务区期间的来电，开机后会以短信告诉您，每月仅需2元。"),
    ("R003", "珀瓦晨报", "每天清晨的要闻速递", "珀瓦晨报每天清晨送上当日要闻，可选早、中、晚三个版本。"),
    ("R004", "通讯录备份", "换机不丢联系人", "通讯录备份可以把手机联系人安全保存到网上，换手机时一键恢复。"),
]

# ---------------------------------------------------------------------------------------------
# View definitions.

LIST_KIND = "sms-operations-menu"
# The screens open a business's or a menu row's definition only when it is an operations menu:
# every entry here is one (a business without one opens its detail, or its SMS from the search).
VIEW_ITEMS = [  # key, text, kind, options key, parameters
    ("wlan", "WLAN服务", LIST_KIND, "", ["", "", "", "", ""]),
    ("VA2005", "呼叫转移助手", LIST_KIND, "", ["", "", "", "", ""]),
    ("PL1003", "悦行校园套餐", LIST_KIND, "", ["", "", "", "", ""]),
    ("NP5001", "珀瓦晨报", LIST_KIND, "", ["", "", "", "", ""]),
    ("QK7003", "停开机办理", LIST_KIND, "", ["", "", "", "", ""]),
    ("QK7005", "账单短信", LIST_KIND, "", ["", "", "", "", ""]),
]
DEFINITION_LISTS = {  # key: (title, note, rows of key, title, kind, options key, parameters)
    "wlan": ("WLAN服务", "查找附近的WLAN热点", [
        ("search", "热点查询", "screen", "", ["wlan-hotspot-search", "", "", "", ""]),
        ("map", "附近热点地图", "screen", "", ["wlan-hotspot-map", "", "", "", ""]),
    ]),
    "VA2005": ("呼叫转移助手", "选择要办理的操作", [
        ("detail", "业务介绍", "show-detail", "", ["", "", "", "", ""]),
        ("open", "开通呼叫转移", "send-sms", "", ["呼叫转移助手", "KTHZ", "10658203", "", ""]),
        ("set", "设置转移号码", "form", "forward", ["", "", "", "", ""]),
        ("cancel", "取消呼叫转移", "send-sms", "", ["呼叫转移助手", "QXHZ", "10658203", "", ""]),
    ]),
    "PL1003": ("悦行校园套餐", "选择要办理的操作", [
        ("detail", "套餐介绍", "show-detail", "", ["", "", "", "", ""]),
        ("family", "设置亲情号码", "number-picker", "campus", ["", "", "", "", ""]),
    ]),
    "NP5001": ("珀瓦晨报", "选择订阅的版本", [
        ("detail", "手机报介绍", "show-detail", "", ["", "", "", "", ""]),
        ("edition", "选择版本订阅", "described-picker", "edition", ["", "", "", "", ""]),
    ]),
    # Every kind of operation but the screen one (the WLAN menu's), in one menu; each command goes
    # to the business's number (the default number: the described picker sends nowhere else).
    "QK7005": ("账单短信", "账单与提醒", [
        ("detail", "业务说明", "show-detail", "", ["", "", "", "", ""]),
        ("open", "开通账单短信", "send-sms", "", ["账单短信", "KTZD", DEFAULT_SMS_NUMBER, "", ""]),
        ("forward", "账单转发到其他号码", "form", "billforward", ["", "", "", "", ""]),
        ("family", "亲情号码账单", "number-picker", "billfamily", ["", "", "", "", ""]),
        ("period", "账单提醒时段", "described-picker", "billperiod", ["", "", "", "", ""]),
    ]),
    "QK7003": ("停开机办理", "凭身份证号码办理", [
        ("detail", "业务说明", "show-detail", "", ["", "", "", "", ""]),
        ("stop", "挂失停机", "form", "stop", ["", "", "", "", ""]),
    ]),
}
OPTIONS = {  # kind-key: (header fields, list columns, rows)
    "form-forward": (
        [("title", "设置转移号码"), ("template", "HZZY{#1#}"), ("smsNumber", "10658203")],
        ["caption", "placeholder", "condition"],
        [("转移到", "请输入手机号码", "mobilephone")],
    ),
    "number-picker-campus": (
        [("title", "设置亲情号码"), ("caption", "亲情号码"), ("placeholder", "请输入11位手机号码"),
         ("template", "QQHM{#1#}#{#2#}"), ("smsNumber", "10658102"), ("condition", "length11|11")],
        ["default", "value", "label"],
        [("0", "1", "第一个亲情号码"), ("1", "2", "第二个亲情号码"), ("0", "3", "第三个亲情号码")],
    ),
    "described-picker-edition": (
        [("title", "选择版本"), ("template", "KTCB{#1#}"), ("choiceTitle", "请选择晨报的版本"),
         ("description", "珀瓦晨报每天送达，早版7点、午版12点、晚版18点，每月3元。")],
        ["default", "value", "label"],
        [("1", "Z", "早版"), ("0", "W", "午版"), ("0", "Y", "晚版")],
    ),
    "form-billforward": (
        [("title", "账单转发"), ("template", "ZDZF{#1#}"), ("smsNumber", DEFAULT_SMS_NUMBER)],
        ["caption", "placeholder", "condition"],
        [("转发到", "请输入手机号码", "mobilephone")],
    ),
    "number-picker-billfamily": (
        [("title", "亲情号码账单"), ("caption", "亲情号码"), ("placeholder", "请输入11位手机号码"),
         ("template", "ZDQQ{#1#}#{#2#}"), ("smsNumber", DEFAULT_SMS_NUMBER), ("condition", "length11|11")],
        ["default", "value", "label"],
        [("1", "1", "每月账单"), ("0", "2", "每月账单与通话详单")],
    ),
    "described-picker-billperiod": (
        [("title", "账单提醒时段"), ("template", "ZDTX{#1#}"), ("choiceTitle", "请选择账单短信的送达时段"),
         ("description", "账单短信每月初送达，可选上午9点、下午2点或晚上7点，不另收费。")],
        ["default", "value", "label"],
        [("1", "S", "上午"), ("0", "X", "下午"), ("0", "W", "晚上")],
    ),
    "form-stop": (
        [("title", "挂失停机"), ("template", "TJ{#1#}#{#2#}"), ("smsNumber", "10658702")],
        ["caption", "placeholder", "condition"],
        [("身份证号", "15位或18位号码", "idcard"), ("服务密码", "6位数字", "length6|6")],
    ),
}

# ---------------------------------------------------------------------------------------------
# Pictures: shapes only (no fonts), so that they look the same on every machine.

PALETTE = [(0.0, 0.6, 0.8), (0.08, 0.51, 0.73), (0.93, 0.45, 0.2), (0.35, 0.7, 0.3), (0.85, 0.3, 0.45),
           (0.55, 0.4, 0.8), (0.95, 0.7, 0.15), (0.3, 0.55, 0.6)]
GLYPHS = ["circle", "bars", "ring", "square", "lines", "note", "bolt", "diamond", "person", "pin", "wave", "gear"]


def draw_icon(cairo, path, size, colour, glyph, badge=False):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    c = cairo.Context(surface)
    s = size
    r = s * 0.2
    c.new_sub_path()
    c.arc(s - r - 1, r + 1, r, -math.pi / 2, 0)
    c.arc(s - r - 1, s - r - 1, r, 0, math.pi / 2)
    c.arc(r + 1, s - r - 1, r, math.pi / 2, math.pi)
    c.arc(r + 1, r + 1, r, math.pi, 3 * math.pi / 2)
    c.close_path()
    gradient = cairo.LinearGradient(0, 0, 0, s)
    gradient.add_color_stop_rgb(0, *[min(1.0, v + 0.15) for v in colour])
    gradient.add_color_stop_rgb(1, *colour)
    c.set_source(gradient)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.95)
    c.set_line_width(max(1.5, s / 14))
    m = s / 2
    if glyph == "circle":
        c.arc(m, m, s * 0.22, 0, 2 * math.pi); c.fill()
    elif glyph == "ring":
        c.arc(m, m, s * 0.24, 0, 2 * math.pi); c.stroke()
    elif glyph == "bars":
        for i, h in enumerate([0.25, 0.4, 0.55]):
            c.rectangle(s * (0.25 + i * 0.18), s * (0.78 - h), s * 0.12, s * h)
        c.fill()
    elif glyph == "square":
        c.rectangle(s * 0.3, s * 0.3, s * 0.4, s * 0.4); c.stroke()
    elif glyph == "lines":
        for i in range(3):
            c.move_to(s * 0.27, s * (0.35 + i * 0.15)); c.line_to(s * 0.73, s * (0.35 + i * 0.15))
        c.stroke()
    elif glyph == "note":
        c.arc(s * 0.4, s * 0.68, s * 0.1, 0, 2 * math.pi); c.fill()
        c.move_to(s * 0.49, s * 0.68); c.line_to(s * 0.49, s * 0.25); c.line_to(s * 0.68, s * 0.32); c.stroke()
    elif glyph == "bolt":
        c.move_to(s * 0.55, s * 0.2); c.line_to(s * 0.33, s * 0.55); c.line_to(s * 0.5, s * 0.55)
        c.line_to(s * 0.45, s * 0.8); c.line_to(s * 0.67, s * 0.45); c.line_to(s * 0.5, s * 0.45)
        c.close_path(); c.fill()
    elif glyph == "diamond":
        c.move_to(m, s * 0.22); c.line_to(s * 0.78, m); c.line_to(m, s * 0.78); c.line_to(s * 0.22, m)
        c.close_path(); c.fill()
    elif glyph == "person":
        c.arc(m, s * 0.36, s * 0.12, 0, 2 * math.pi); c.fill()
        c.arc(m, s * 0.8, s * 0.25, math.pi, 2 * math.pi); c.fill()
    elif glyph == "pin":
        c.arc(m, s * 0.4, s * 0.17, math.pi, 2 * math.pi)
        c.line_to(m, s * 0.8); c.close_path(); c.fill()
    elif glyph == "wave":
        for i, rr in enumerate([0.12, 0.24, 0.36]):
            c.arc(m, s * 0.72, s * rr, math.pi * 1.25, math.pi * 1.75); c.stroke()
    elif glyph == "gear":
        c.arc(m, m, s * 0.2, 0, 2 * math.pi); c.stroke()
        for k in range(8):
            a = k * math.pi / 4
            c.move_to(m + math.cos(a) * s * 0.2, m + math.sin(a) * s * 0.2)
            c.line_to(m + math.cos(a) * s * 0.3, m + math.sin(a) * s * 0.3)
        c.stroke()
    elif glyph == "package":  # a box, seen from above a corner
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        top, side = s * 0.24, s * 0.26
        c.move_to(m, top); c.line_to(m + side, top + side * 0.5); c.line_to(m + side, top + side * 1.5)
        c.line_to(m, top + side * 2); c.line_to(m - side, top + side * 1.5); c.line_to(m - side, top + side * 0.5)
        c.close_path(); c.stroke()
        c.move_to(m - side, top + side * 0.5); c.line_to(m, top + side); c.line_to(m + side, top + side * 0.5)
        c.move_to(m, top + side); c.line_to(m, top + side * 2); c.stroke()
    elif glyph == "plus":
        c.rectangle(s * 0.43, s * 0.24, s * 0.14, s * 0.52); c.rectangle(s * 0.24, s * 0.43, s * 0.52, s * 0.14)
        c.fill()
    elif glyph == "globe":
        c.arc(m, m, s * 0.26, 0, 2 * math.pi); c.stroke()
        c.save(); c.translate(m, m); c.scale(0.45, 1); c.arc(0, 0, s * 0.26, 0, 2 * math.pi); c.restore(); c.stroke()
        c.move_to(s * 0.24, m); c.line_to(s * 0.76, m); c.stroke()
    elif glyph == "envelope":
        c.rectangle(s * 0.22, s * 0.32, s * 0.56, s * 0.38); c.stroke()
        c.move_to(s * 0.22, s * 0.32); c.line_to(m, s * 0.54); c.line_to(s * 0.78, s * 0.32); c.stroke()
    elif glyph == "newspaper":  # a page: a headline and its lines
        c.rectangle(s * 0.26, s * 0.22, s * 0.48, s * 0.56); c.stroke()
        c.rectangle(s * 0.33, s * 0.3, s * 0.34, s * 0.1); c.fill()
        for i in range(3):
            c.move_to(s * 0.33, s * (0.5 + i * 0.1)); c.line_to(s * 0.67, s * (0.5 + i * 0.1))
        c.stroke()
    elif glyph == "gamepad":  # a pad with its cross on the left and two buttons on the right
        c.new_sub_path()
        c.arc(s * 0.34, m, s * 0.16, math.pi / 2, 3 * math.pi / 2)
        c.arc(s * 0.66, m, s * 0.16, -math.pi / 2, math.pi / 2)
        c.close_path(); c.fill()
        c.set_source_rgb(*colour)
        c.rectangle(s * 0.27, s * 0.47, s * 0.15, s * 0.06); c.rectangle(s * 0.32, s * 0.42, s * 0.05, s * 0.16)
        c.fill()
        c.arc(s * 0.62, s * 0.46, s * 0.035, 0, 2 * math.pi); c.fill()
        c.arc(s * 0.7, s * 0.54, s * 0.035, 0, 2 * math.pi); c.fill()
    elif glyph == "pie":  # what is left of a whole: a ring with its remaining share filled
        c.arc(m, m, s * 0.26, 0, 2 * math.pi); c.stroke()
        c.move_to(m, m); c.arc(m, m, s * 0.26, -math.pi / 2, math.pi * 0.9); c.close_path(); c.fill()
    elif glyph == "check":
        c.set_line_width(s * 0.1); c.set_line_cap(cairo.LINE_CAP_ROUND); c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.move_to(s * 0.27, s * 0.52); c.line_to(s * 0.43, s * 0.68); c.line_to(s * 0.74, s * 0.33); c.stroke()
    elif glyph == "star":
        for k in range(10):
            radius = s * (0.3 if k % 2 == 0 else 0.13)
            angle = -math.pi / 2 + k * math.pi / 5
            point = (m + radius * math.cos(angle), s * 0.53 + radius * math.sin(angle))
            c.line_to(*point) if k else c.move_to(*point)
        c.close_path(); c.fill()
    elif glyph == "gift":  # a box tied with a ribbon, its bow on top
        c.rectangle(s * 0.25, s * 0.42, s * 0.5, s * 0.34); c.fill()
        c.rectangle(s * 0.22, s * 0.33, s * 0.56, s * 0.08); c.fill()
        c.save(); c.set_source_rgb(*colour)
        c.rectangle(s * 0.46, s * 0.33, s * 0.08, s * 0.43); c.fill(); c.restore()
        for side in (-1, 1):
            c.save(); c.translate(m + side * s * 0.09, s * 0.26); c.scale(1, 0.6)
            c.arc(0, 0, s * 0.08, 0, 2 * math.pi); c.restore(); c.stroke()
    elif glyph == "receipt":  # a slip torn off at the bottom, with its lines
        c.move_to(s * 0.28, s * 0.2); c.line_to(s * 0.72, s * 0.2); c.line_to(s * 0.72, s * 0.8)
        for k in range(1, 7):
            c.line_to(s * (0.72 - k * 0.44 / 6), s * (0.8 if k % 2 == 0 else 0.73))
        c.close_path(); c.fill()
        c.save(); c.set_source_rgb(*colour)
        for i in range(3):
            c.rectangle(s * 0.36, s * (0.3 + i * 0.12), s * (0.28 if i < 2 else 0.16), s * 0.05)
        c.fill(); c.restore()
    elif glyph == "pencil":
        c.save(); c.translate(m, m); c.rotate(math.pi / 4)
        c.rectangle(-s * 0.07, -s * 0.3, s * 0.14, s * 0.42); c.fill()
        c.move_to(-s * 0.07, s * 0.15); c.line_to(s * 0.07, s * 0.15); c.line_to(0, s * 0.3); c.close_path(); c.fill()
        c.restore()
    elif glyph == "download":  # an arrow down onto a tray
        c.rectangle(s * 0.44, s * 0.2, s * 0.12, s * 0.26); c.fill()
        c.move_to(s * 0.32, s * 0.44); c.line_to(s * 0.68, s * 0.44); c.line_to(m, s * 0.64); c.close_path(); c.fill()
        c.move_to(s * 0.24, s * 0.62); c.line_to(s * 0.24, s * 0.76); c.line_to(s * 0.76, s * 0.76)
        c.line_to(s * 0.76, s * 0.62); c.stroke()
    elif glyph == "info":
        c.arc(m, m, s * 0.29, 0, 2 * math.pi); c.stroke()
        c.arc(m, s * 0.35, s * 0.05, 0, 2 * math.pi); c.fill()
        c.rectangle(s * 0.45, s * 0.45, s * 0.1, s * 0.26); c.fill()
    elif glyph == "page":  # a sheet with a folded corner and lines written on it
        c.move_to(s * 0.27, s * 0.2); c.line_to(s * 0.58, s * 0.2); c.line_to(s * 0.73, s * 0.35)
        c.line_to(s * 0.73, s * 0.8); c.line_to(s * 0.27, s * 0.8); c.close_path(); c.stroke()
        for i in range(3):
            c.move_to(s * 0.35, s * (0.44 + i * 0.11)); c.line_to(s * 0.65, s * (0.44 + i * 0.11))
        c.stroke()
    elif glyph == "mobile":  # a phone seen from the front: its screen and its button
        c.new_sub_path()
        c.arc(s * 0.61, s * 0.24, s * 0.05, -math.pi / 2, 0); c.arc(s * 0.61, s * 0.76, s * 0.05, 0, math.pi / 2)
        c.arc(s * 0.39, s * 0.76, s * 0.05, math.pi / 2, math.pi); c.arc(s * 0.39, s * 0.24, s * 0.05, math.pi, 3 * math.pi / 2)
        c.close_path(); c.fill()
        c.save(); c.set_source_rgb(*colour)
        c.rectangle(s * 0.38, s * 0.27, s * 0.24, s * 0.38); c.fill()
        c.arc(m, s * 0.72, s * 0.035, 0, 2 * math.pi); c.fill(); c.restore()
    elif glyph == "grid":  # the catalogue: four tiles
        for x, y in ((0.24, 0.24), (0.53, 0.24), (0.24, 0.53), (0.53, 0.53)):
            c.rectangle(s * x, s * y, s * 0.23, s * 0.23)
        c.fill()
    elif glyph == "bell":
        c.move_to(s * 0.24, s * 0.68); c.curve_to(s * 0.34, s * 0.58, s * 0.3, s * 0.26, m, s * 0.26)
        c.curve_to(s * 0.7, s * 0.26, s * 0.66, s * 0.58, s * 0.76, s * 0.68); c.close_path(); c.fill()
        c.arc(m, s * 0.22, s * 0.05, 0, 2 * math.pi); c.fill()
        c.arc(m, s * 0.74, s * 0.07, 0, math.pi); c.fill()
    elif glyph == "house":  # a hall: a roof over a door
        c.move_to(m, s * 0.2); c.line_to(s * 0.8, s * 0.46); c.line_to(s * 0.2, s * 0.46); c.close_path(); c.fill()
        c.rectangle(s * 0.28, s * 0.46, s * 0.44, s * 0.32); c.fill()
        c.save(); c.set_source_rgb(*colour); c.rectangle(s * 0.44, s * 0.58, s * 0.12, s * 0.2); c.fill(); c.restore()
    elif glyph == "question":
        c.set_line_width(s * 0.09); c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.arc(m, s * 0.37, s * 0.14, math.pi, math.pi * 2.3); c.line_to(m, s * 0.6); c.stroke()
        c.arc(m, s * 0.75, s * 0.05, 0, 2 * math.pi); c.fill()
    elif glyph == "bubble":  # a speech bubble with its tail
        c.save(); c.translate(m, s * 0.45); c.scale(1, 0.72); c.arc(0, 0, s * 0.3, 0, 2 * math.pi); c.restore(); c.fill()
        c.move_to(s * 0.3, s * 0.55); c.line_to(s * 0.26, s * 0.8); c.line_to(s * 0.48, s * 0.64); c.close_path(); c.fill()
    elif glyph == "search":  # a magnifying glass
        c.arc(s * 0.44, s * 0.44, s * 0.18, 0, 2 * math.pi); c.stroke()
        c.set_line_width(s * 0.1); c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.move_to(s * 0.57, s * 0.57); c.line_to(s * 0.74, s * 0.74); c.stroke()
    elif glyph == "clock":
        c.arc(m, m, s * 0.28, 0, 2 * math.pi); c.stroke()
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.move_to(m, s * 0.3); c.line_to(m, m); c.line_to(s * 0.64, s * 0.6); c.stroke()
    elif glyph == "handset":  # a telephone receiver: ear and mouth pieces joined by a curved grip
        c.save(); c.translate(m, m); c.rotate(-math.pi / 4)
        c.set_line_width(s * 0.12); c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.arc(0, s * 0.3, s * 0.34, math.pi * 1.22, math.pi * 1.78); c.stroke()
        for side in (-1, 1):
            c.save(); c.translate(side * s * 0.22, s * 0.06); c.rotate(side * math.pi / 7)
            c.rectangle(-s * 0.1, -s * 0.06, s * 0.2, s * 0.15); c.fill()
            c.restore()
        c.restore()
    if badge:
        c.set_source_rgb(0.9, 0.2, 0.2)
        c.arc(s * 0.8, s * 0.2, s * 0.14, 0, 2 * math.pi); c.fill()
    surface.write_to_png(path)


def draw_plain(cairo, path, width, height, colour, kind):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    c = cairo.Context(surface)
    if kind == "chart":
        c.set_source_rgb(1, 1, 1); c.paint()
        c.set_source_rgb(0.85, 0.85, 0.85); c.set_line_width(1)
        for i in range(1, 5):
            c.move_to(20, height * i / 5 + 0.5); c.line_to(width - 10, height * i / 5 + 0.5)
        c.stroke()
        # The axis stands where the chart's bars do: 16 points above the bottom edge.
        c.set_source_rgb(*colour); c.set_line_width(2)
        c.move_to(20, 5); c.line_to(20, height - 16); c.line_to(width - 10, height - 16); c.stroke()
    elif kind.startswith("star_"):
        # A five-pointed star: gold where the rating reaches, grey where it does not.
        def outline():
            c.new_path()
            for k in range(10):
                radius = width * (0.48 if k % 2 == 0 else 0.2)
                angle = -math.pi / 2 + k * math.pi / 5
                point = (width / 2 + radius * math.cos(angle), height / 2 + 0.04 * height + radius * math.sin(angle))
                c.line_to(*point) if k else c.move_to(*point)
            c.close_path()
        outline()
        c.set_source_rgb(0.78, 0.78, 0.8); c.fill()
        if kind != "star_empty":
            if kind == "star_half":
                c.save(); c.rectangle(0, 0, width / 2, height); c.clip()
            outline()
            c.set_source_rgb(*colour); c.fill()
            if kind == "star_half":
                c.restore()
    elif kind == "key":
        c.set_source_rgb(*colour); c.rectangle(1, 1, width - 2, height - 2); c.fill()
        c.set_source_rgb(1, 1, 1); c.set_line_width(3)
        c.move_to(width * 0.34, height * 0.52); c.line_to(width * 0.46, height * 0.66); c.line_to(width * 0.68, height * 0.36)
        c.stroke()
    elif kind == "button":
        c.new_sub_path()
        r = height / 2
        c.arc(width - r, r, r - 0.5, -math.pi / 2, math.pi / 2)
        c.arc(r, r, r - 0.5, math.pi / 2, 3 * math.pi / 2)
        c.close_path()
        c.set_source_rgb(*colour); c.fill()
    surface.write_to_png(path)


UI_PICTURES = {  # name: (width, height, colour index, drawing)
    "images/ui/notice_unread.png": (24, 24, 4, "circle"),
    "images/ui/notice_read.png": (24, 24, 7, "ring"),
    "images/ui/question_mark.png": (29, 29, 1, "ring"),
    "images/ui/question_detail.png": (40, 40, 1, "lines"),
    "images/ui/locate.png": (20, 20, 0, "pin"),
    "images/ui/phone.png": (29, 29, 3, "handset"),
    "images/ui/fee_chart_background.png": (300, 140, 1, "chart"),
    "images/ui/channel_button.png": (47, 23, 2, "button"),
    "images/ui/subscriber_kind_1.png": (60, 40, 0, "person"),
    "images/ui/subscriber_kind_2.png": (60, 40, 2, "person"),
    "images/ui/subscriber_kind_3.png": (60, 40, 3, "person"),
    "images/directory/directory_entry_icon.png": (29, 29, 6, "lines"),
    # The rating stars (toolkit texts.h) and the keypad's Done key, normal and pressed.
    "images/ui/rating_full.png": (14, 14, 6, "star_full"),
    "images/ui/rating_half.png": (14, 14, 6, "star_half"),
    "images/ui/rating_empty.png": (14, 14, 6, "star_empty"),
    "images/ui/dkn.png": (105, 63, 7, "key"),
    "images/ui/dk_hl.png": (105, 63, 1, "key"),
}


TAB_PICTURES = {  # the tab bar's pictures (app/texts.h): name, colour index, glyph
    "images/tabs/tab_home.png": (0, "circle"),
    "images/tabs/tab_search.png": (1, "ring"),
    "images/tabs/tab_fee.png": (3, "bars"),
    "images/tabs/tab_ranking.png": (2, "diamond"),
    "images/tabs/tab_settings.png": (7, "gear"),
}


def pictures(root, written):
    try:
        import cairo
    except ImportError:
        sys.exit("generate.py: the pictures need Cairo for Python (Debian package python3-cairo)")

    def out(relative):
        path = os.path.join(root, "resources", relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        written.append(relative)
        return path

    icon = 0
    for rows in list(MENUS.values()) + [[(t, d, f"business_{w}.png", "", w) for w, t, d in CATEGORIES] + [BUSINESS_MENU_EXTRA]]:
        for row in rows:
            glyph = MENU_GLYPHS[row[2]]
            draw_icon(cairo, out("images/menu/" + row[2]), 32, PALETTE[icon % len(PALETTE)], glyph)
            icon += 1
    for i, (word, _, _) in enumerate(CATEGORIES):
        draw_icon(cairo, out(f"images/category/{word}.png"), 40, PALETTE[i], CATEGORY_GLYPHS[word])
        draw_icon(cairo, out(f"images/category_detail/{word}.png"), 80, PALETTE[i], CATEGORY_GLYPHS[word])
    category_of = {b[0]: b[3] for b in BUSINESSES}
    for i, code in enumerate(OWN_PICTURES):
        glyph = CATEGORY_GLYPHS[category_of[code]]
        draw_icon(cairo, out(f"images/business/{code}.png"), 40, PALETTE[(i + 3) % len(PALETTE)], glyph, True)
        draw_icon(cairo, out(f"images/business_detail/{code}.png"), 80, PALETTE[(i + 3) % len(PALETTE)], glyph, True)
    for i, (code, *_rest) in enumerate(SCORED_DIRECTORY):
        draw_icon(cairo, out(f"images/directory/scored_directory_entry_{code}.png"), 29, PALETTE[i % len(PALETTE)], "bars")
    for i, (_, _, path) in enumerate(FIXED_ENTRIES):
        draw_icon(cairo, out(path), 29, PALETTE[(i + 2) % len(PALETTE)], GLYPHS[(i + 7) % len(GLYPHS)])
    for name, (colour, glyph) in TAB_PICTURES.items():
        draw_icon(cairo, out(name), 30, PALETTE[colour], glyph)
    for name, (width, height, colour, kind) in UI_PICTURES.items():
        if kind in ("chart", "button", "key") or kind.startswith("star_"):
            draw_plain(cairo, out(name), width, height, PALETTE[colour], kind)
        else:
            draw_icon(cairo, out(name), width, PALETTE[colour], kind)


FIXED_ENTRIES = [  # the paths of FixedEntryList's five entries (catalog_texts.h)
    ("help", "", "images/directory/fixed_help.png"),
    ("fees", "", "images/directory/fixed_fees.png"),
    ("hall", "", "images/directory/fixed_hall.png"),
    ("wlan", "", "images/directory/fixed_wlan.png"),
    ("news", "", "images/directory/fixed_news.png"),
]

# The directories name businesses of the catalogue: their commands, numbers and online flags are
# the catalogue's.
DIRECTORY = [  # code, name prefix, name
    ("QK7001", "【查询】", "话费余额"),
    ("QK7004", "【查询】", "套餐余量"),
    ("QK7002", "【积分】", "积分兑换"),
    ("VA2001", "【开通】", "彩铃乐听"),
    ("VA2002", "【开通】", "来电提醒"),
    ("DT3001", "【开通】", "流量加油包"),
    ("BD4001", "【开通】", "短信包"),
    ("NP5003", "【订阅】", "体育快讯"),
]
SCORED_DIRECTORY = [  # code, scores, reference
    ("NP5001", (95, 80, 0), "Z5001"),
    ("NP5002", (70, 90, 60), "Z5002"),
    ("NP5003", (85, 0, 75), "Z5003"),
    ("NP5004", (60, 65, 88), "Z5004"),
    ("NP5005", (0, 55, 92), "Z5005"),
]


# ---------------------------------------------------------------------------------------------
# The demo update: what the carrier added after the bundle was made, served by the demo's FTP
# server from tools/demo-service/update-files, one folder per update group.

UPDATE_FOLDER = os.path.join("tools", "demo-service", "update-files")
UPDATE_BUSINESSES = [
    ("VA2007", "语音助手", "说一句话就能查话费、订业务，开车时也方便", "vas", "星程", "KTYYZS", "10658203", "1"),
]
UPDATE_HALLS = [
    ("H2009", "东城", "云汀站前营业厅", "云汀站前", "东城区站前路1号", "云汀火车站东广场", "全业务办理、新号入网、补换卡",
     "周一至周日 8:00-22:00", "自营厅", "020-81230009", 1.1, 100),
]
UPDATE_GROUPS = [  # group name (its folder), what it holds
    ("业务目录", lambda writer: write_businesses(writer, BUSINESSES + UPDATE_BUSINESSES, BUSINESSES)),
    ("营业厅信息", lambda writer: write_halls(writer, HALLS + UPDATE_HALLS)),
]


# ---------------------------------------------------------------------------------------------


def business_rows(sub_area=None, businesses=BUSINESSES):
    """The businesses of a location: the base file lists them all; a sub-area's file lists what
    is offered there (every business of most categories), with a local variant of one plan."""
    rows = []
    for i, (code, name, description, category, brand, command, number, online) in enumerate(businesses):
        if sub_area is not None and (int(sub_area) + i) % 4 == 0 and category not in ("quick", "plans"):
            continue
        rows.append([code, "Z" + code[2:], name, description, category, brand, command, number, online])
    if sub_area is not None:
        area_name = local_name(sub_area)
        rows.append([f"PL1001_v{sub_area}", f"Z1001{sub_area}", f"星程商务套餐58元（{area_name}版）",
                     f"{area_name}本地通话更优惠的商务套餐", "plans", "星程", "KTSW58" + sub_area, "10658101", "1"])
    return rows


def write_businesses(writer, businesses, bundled=None):
    """The business catalogue of every location, the businesses' texts and their detail files.
    With the bundle's businesses given, only the files that differ from the bundle's."""
    business_columns = [CODE, "reference", NAME, "description", "category", "brand", SMS_COMMAND, SMS_NUMBER, "online"]

    def catalogue(name, sub_area=None):
        rows = business_rows(sub_area, businesses)
        if bundled is None or rows != business_rows(sub_area, bundled):
            writer.data(name, columns=business_columns, rows=rows)

    catalogue("data/business.xml")
    for _, _, subs in AREAS:
        for sub_code, _ in subs:
            if sub_code != DEFAULT_SUB_AREA:
                catalogue(f"data/business_{sub_code}.xml", sub_code)
    writer.data("data/business_text.xml", columns=[CODE, NAME, "text"],
                rows=[[b[0], b[1], f"http://apps.pova-mobile.example/download/{b[0]}"] for b in businesses])
    for code, name, description, category, brand, command, number, online in businesses:
        if bundled is not None and any(b[0] == code for b in bundled):
            continue
        # Online ordering is offered only where the demo service takes the order.
        online_too = "，或在本客户端中在线办理" if online == "1" else ""
        detail = (f"{name}：{description}。\n办理方式：编辑短信{command}发送到{number or DEFAULT_SMS_NUMBER}"
                  f"{online_too}。\n资费与使用规则以营业厅公布的为准。")
        writer.data(f"data/detail/business_{code}.xml", fields=[("detail", detail)])
        writer.data(f"data/detail/new_business_{code}.xml",
                    fields=[("detail", f"【新业务】{name}\n{description}。现在开通，首月免费体验。")])


def write_halls(writer, halls):
    writer.data("data/halls.xml",
                columns=["hallCode", "district", NAME, "shortName", "address", "landmark", "services", "hours",
                         "hallKind", "phone", "latitude", "longitude"],
                rows=[list(h[:10]) + list(place(h[10], h[11])) for h in halls])


def write_update_files(root):
    """The demo update groups: newer catalogue and hall files with what the carrier added since
    the bundle was made. Each group is one folder; its files keep the bundle's relative names
    below the group, so that an update installs them where the bundle's copies are looked for."""
    written = []
    for group, write in UPDATE_GROUPS:
        writer = Writer(root, os.path.join(UPDATE_FOLDER, group))
        write(writer)
        written += writer.written
    return written


# A score of five full stars.
STAR_SCALE = 50


def write_data(writer):
    menu = lambda rows: dict(columns=MENU_COLUMNS, rows=[list(r) for r in rows])
    for name, rows in MENUS.items():
        writer.data(name, **menu(rows))
    writer.data(BUSINESS_MENU, **menu([(t, d, f"business_{w}.png", "", w) for w, t, d in CATEGORIES] + [BUSINESS_MENU_EXTRA]))
    writer.data("data/list_notices.xml", fields=[("id", "noticeList")],
                **menu([(t, d, "", "", i) for i, t, d, _ in NOTICES]))
    writer.data("data/list_questions.xml", **menu([(q, d, "", "", k) for k, q, d, _ in QUESTIONS]))
    writer.data("data/list_recommended.xml", fields=[("id", "zumoraList")],
                **menu([(n, d, "", "", k) for k, n, d, _ in RECOMMENDED]))

    write_businesses(writer, BUSINESSES)
    function_columns = ["groupKey", "title", SMS_COMMAND, SMS_NUMBER, "targetKey"]
    writer.data("data/my_mobile_function.xml", columns=function_columns, rows=[list(f) for f in FUNCTIONS])
    for _, _, subs in AREAS:
        for sub_code, _ in subs:
            if sub_code == DEFAULT_SUB_AREA:
                continue
            local = [list(f) for f in FUNCTIONS]
            local.append([MY_MOBILE_GROUPS[4], f"{local_name(sub_code)}推荐服务", "TJFW", "10658004", "local-recommended"])
            writer.data(f"data/my_mobile_function_{sub_code}.xml", columns=function_columns, rows=local)
    for key, name, _, text in RECOMMENDED:
        writer.data(f"data/detail/recommended_{key}.xml", fields=[("serviceName", name), ("serviceText", text)])
    for key, title, _, text in NOTICES:
        writer.data(f"data/detail/notice_{key}.xml", fields=[("noticeTitle", title), ("noticeText", text)])
    for key, question, _, answer in QUESTIONS:
        writer.data(f"data/detail/question_{key}.xml", fields=[("question", question), ("answer", answer)])

    write_halls(writer, HALLS)
    writer.data("data/hotspots.xml",
                columns=["hotspotCode", "network", NAME, "district", "venue", "address", "landmark", "coverage",
                         "latitude", "longitude"],
                rows=[list(h[:8]) + list(place(h[8], h[9])) for h in HOTSPOTS])
    writer.data("data/map_spans.xml", columns=["boundKm", "spanDegrees"],
                rows=[[str(b), str(s)] for b, s in MAP_SPANS])

    writer.data("data/areas.xml", columns=["areaCode", "areaName"], rows=[[c, n] for c, n, _ in AREAS])
    writer.data("data/sub_areas.xml", columns=["subAreaCode", "subAreaName", "areaCode"],
                rows=[[s, n, c] for c, _, subs in AREAS for s, n in subs])

    by_code = {b[0]: b for b in BUSINESSES}
    # Both rankings hold scores on the rating stars' scale (0 to 50, a star full at each 10): the
    # other areas' list in its own order, the home area's in the order each of its lists sorts.
    ranked = ["MU6001", "VA2001", "DT3001", "NP5001", "PL1003", "GM8002", "VA2002", "BD4001", "QK7001", "NP5003"]
    writer.data("data/ranking.xml", columns=[CODE, NAME, "rank", SMS_COMMAND, SMS_NUMBER],
                rows=[[c, by_code[c][1], str(STAR_SCALE - 5 * i), by_code[c][5], by_code[c][6]]
                      for i, c in enumerate(ranked)])
    category_rows = []
    home_ranked = BUSINESSES[:24]
    for i, b in enumerate(home_ranked):
        # One score a business, the same in every list it ranks in, so that the stars fall down
        # each list (they show a business's best score); its place among the others is mixed.
        score = STAR_SCALE - 2 * ((7 * i + 3) % len(home_ranked))
        values = [score] * 5
        values[i % 3] = 0 if i % 5 == 0 else values[i % 3]  # some businesses rank in some lists only
        category_rows.append([b[0], b[1]] + [str(v) for v in values])
    writer.data("data/ranking_categories.xml",
                columns=[CODE, NAME] + [f"rank{n}Score" for n in range(1, 6)], rows=category_rows)
    writer.data("data/directory.xml", columns=[CODE, "namePrefix", NAME, SMS_COMMAND, SMS_NUMBER],
                rows=[[c, prefix, name, by_code[c][5], by_code[c][6]] for c, prefix, name in DIRECTORY])
    writer.data("data/scored_directory.xml",
                columns=[CODE, NAME, SMS_COMMAND, SMS_NUMBER, "score1", "score2", "score3", "reference", "online"],
                rows=[[c, by_code[c][1], by_code[c][5], by_code[c][6], str(x), str(y), str(z), r, by_code[c][7]]
                      for c, (x, y, z), r in SCORED_DIRECTORY])

    view_columns = ["key", "text", "kind", "optionsKey"] + [f"param{n}" for n in range(1, 6)]
    writer.data("data/view_definitions.xml", columns=view_columns,
                rows=[[k, t, kind, o] + p for k, t, kind, o, p in VIEW_ITEMS])
    list_columns = ["key", "title", "kind", "optionsKey"] + [f"param{n}" for n in range(1, 6)]
    for key, (title, note, rows) in DEFINITION_LISTS.items():
        writer.data(f"data/views/list_{key}.xml", fields=[("key", key), ("listTitle", title), ("listNote", note)],
                    columns=list_columns, rows=[[k, t, kind, o] + p for k, t, kind, o, p in rows])
    for name, (fields, columns, rows) in OPTIONS.items():
        writer.data(f"data/views/options_{name}.xml", fields=fields, columns=columns, rows=[list(r) for r in rows])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--data-only", action="store_true", help="write the data files only, no pictures")
    args = parser.parse_args()
    writer = Writer(os.path.abspath(args.out))
    write_data(writer)
    if not args.data_only:
        pictures(writer.root, writer.written)
    print(f"generate.py: {len(writer.written)} files written under {writer.base}")
    updates = write_update_files(writer.root)
    print(f"generate.py: {len(updates)} update files written under {os.path.join(writer.root, UPDATE_FOLDER)}")


if __name__ == "__main__":
    main()
