#!/usr/bin/env python3
"""Writes the delivered sample diary (data/sample/): a strength-training diary of our own
making, from 2004/10/23 to 2005/02/27.

The six files are in CP932 with CR LF, in the forms the program itself writes, so that a
rewrite by the program gives the same bytes. The output is the same on every run (fixed seed).

    tools/make-sample.py [output folder]   (default: data/sample beside this script's folder)
"""

import datetime
import pathlib
import random
import sys

START = datetime.date(2004, 10, 23)
END = datetime.date(2005, 2, 27)
SAMPLE_DAY = datetime.date(2004, 10, 27)

MENU = [
    "腕立て伏せ",
    "腹筋",
    "背筋",
    "スクワット",
    "ダンベルカール",
    "懸垂",
    "プランク(秒)",
    "ジョギング(km)",
]

# Count at the start and at the end of the diary; the user gets stronger on the way.
PROGRESS = {
    "腕立て伏せ": (15, 35),
    "腹筋": (20, 45),
    "背筋": (15, 30),
    "スクワット": (20, 50),
    "ダンベルカール": (10, 20),
    "懸垂": (2, 8),
    "プランク(秒)": (30, 90),
    "ジョギング(km)": (1.5, 4.0),
}

# One-line diary notes, by the item they fit ("" fits any item).
NOTES = {
    "": [
        "調子よし",
        "フォームを意識した",
        "ゆっくり丁寧に",
        "呼吸を止めないように",
        "音楽を聴きながら",
        "少し疲れ気味",
        "筋肉痛～",
    ],
    "腕立て伏せ": ["胸までしっかり下ろした", "肩が少し痛いので軽め"],
    "ダンベルカール": ["腕がパンパン", "左腕のほうがきつい"],
    "懸垂": ["あと少しで次の回数", "反動を使わずに"],
    "スクワット": ["太ももに効いた", "膝の向きに注意"],
    "ジョギング(km)": ["気持ちよく走れた", "寒くて手がかじかんだ", "川沿いを一周"],
}
OVERSLEPT = "寝坊したので夜にまとめて"
AFTER_REST = "休み明けでつらい"

# Days the user did not train: a trip home over the year's end, a cold in January.
REST_DAYS = {
    datetime.date(2004, 12, 29),
    datetime.date(2004, 12, 30),
    datetime.date(2005, 1, 19),
    datetime.date(2005, 1, 20),
    datetime.date(2005, 1, 21),
}

# Notes that belong to a day: (date, item) -> note.
DAY_NOTES = {
    (datetime.date(2004, 10, 23), "腕立て伏せ"): "今日からスタート！",
    (datetime.date(2004, 10, 27), "背筋"): "朝も夜もがんばった！",
    (datetime.date(2004, 12, 31), "スクワット"): "大掃除のあとに",
    (datetime.date(2005, 1, 1), "ジョギング(km)"): "初日の出ランニング",
    (datetime.date(2005, 1, 18), "腹筋"): "風邪気味なので軽め",
    (datetime.date(2005, 1, 22), "腕立て伏せ"): "風邪が治って再開",
}

# The sample day, fixed: four items, two of them in two sets, morning and evening.
SAMPLE_DAY_RECORDS = [
    ("07:05:09", "腕立て伏せ", 20),
    ("07:09:41", "腹筋", 25),
    ("07:14:02", "スクワット", 30),
    ("21:02:37", "腕立て伏せ", 20),
    ("21:07:15", "腹筋", 30),
    ("21:12:50", "背筋", 15),
]


def count_text(value):
    """The shortest decimal form, as the program writes a count: 20, 1.5."""
    if value == int(value):
        return str(int(value))
    return f"{value:.1f}"


def planned_count(rng, item, day):
    first, last = PROGRESS[item]
    share = (day - START).days / (END - START).days
    base = first + (last - first) * share
    if item == "ジョギング(km)":
        return max(1.0, round((base + rng.uniform(-0.5, 0.5)) * 2) / 2)
    if item == "懸垂":
        return max(1, round(base + rng.uniform(-1, 1)))
    if item == "プランク(秒)":
        return max(20, int(round((base + rng.uniform(-10, 10)) / 5) * 5))
    return max(5, int(round((base + rng.uniform(-5, 5)) / 5) * 5))


def clock(rng, start_minutes, spread_minutes):
    minutes = start_minutes + rng.randrange(spread_minutes)
    return minutes * 60 + rng.randrange(60)


def time_text(seconds):
    return f"{seconds // 3600:02d}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def day_records(rng, day):
    if day == SAMPLE_DAY:
        return [(t, item, count) for t, item, count in SAMPLE_DAY_RECORDS]
    weekend = day.weekday() >= 5
    morning = rng.sample(["腕立て伏せ", "腹筋", "スクワット", "プランク(秒)"], rng.randint(1, 3))
    evening = rng.sample(["腕立て伏せ", "腹筋", "背筋", "ダンベルカール", "懸垂"], rng.randint(1, 3))
    if weekend or rng.random() < 0.15:
        morning.insert(0, "ジョギング(km)")
    if rng.random() < 0.2:
        morning = []  # overslept: evening only
    records = []
    seconds = clock(rng, 6 * 60 + 20, 50)
    for item in morning:
        records.append((seconds, item))
        seconds += 120 + rng.randrange(400)
        if item == "ジョギング(km)":
            seconds += 900 + rng.randrange(900)
    seconds = max(seconds, clock(rng, 19 * 60 + 30, 150))
    for item in evening:
        records.append((seconds, item))
        seconds += 120 + rng.randrange(400)
    return [(time_text(s), item, planned_count(rng, item, day)) for s, item in records]


def diary():
    rng = random.Random(20041023)
    lines = []
    day = START
    rested = False
    while day <= END:
        rests = day in REST_DAYS or (
            day not in (START, SAMPLE_DAY, END) and rng.random() < 0.12
        )
        if not rests:
            records = day_records(rng, day)
            for n, (time, item, count) in enumerate(records):
                note = DAY_NOTES.get((day, item))
                if note is None and n == 0 and day != SAMPLE_DAY:
                    if rested and rng.random() < 0.4:
                        note = AFTER_REST
                    elif time >= "19:00:00" and rng.random() < 0.4:
                        note = OVERSLEPT
                if note is None and day != SAMPLE_DAY and rng.random() < 0.08:
                    note = rng.choice(NOTES[""] + NOTES.get(item, []))
                lines.append(
                    f'"{day:%Y/%m/%d}","{time}","{item}",{count_text(count)},"{note or ""}",""'
                )
        rested = rests
        day += datetime.timedelta(days=1)
    return lines


MEMO = [
    "目標：春までに懸垂10回！",
    "腕立て伏せは胸を床すれすれまで下ろす。",
    "スクワットは膝をつま先より前に出さない。",
    "週に一度はしっかり休む～無理は禁物。",
]


def encode(lines):
    text = "".join(line + "\r\n" for line in lines)
    data = text.encode("cp932")
    # Every text must come back as it was written: no character may have been replaced.
    assert data.decode("cp932") == text
    return data


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "data" / "sample"
    out.mkdir(parents=True, exist_ok=True)
    files = {
        "データ.txt": diary(),
        "メニュー.txt": MENU,
        "プライベート.txt": ['"氏名","ソラネ"'],
        "テーマ.txt": ['"テーマ","筋トレ編"', '"ゼロ回時","今日も一日ハッスルマッスル！"'],
        "メモ.TXT": MEMO,
        "設定.txt": ['"ヘルプツアー",1'],
    }
    for name, lines in files.items():
        (out / name).write_bytes(encode(lines))
    # Windows' code page 932 holds the full-width tilde at 0x81 0x60.
    assert "～".encode("cp932") == b"\x81\x60"
    assert b"\x81\x60" in (out / "メモ.TXT").read_bytes()


if __name__ == "__main__":
    main()
