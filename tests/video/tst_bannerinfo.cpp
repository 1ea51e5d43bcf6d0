// The caption record: defaults, colour integers, and its JSON form read back
// through the value library's JSON text.

#include <QCoreApplication>
#include <QTest>

#include "Utilities.h"
#include "video/BannerInfo.h"

namespace {

// The text must end in a zero byte, because strlen sets the length given to the reader. Whether
// the reading succeeded is not checked: the value comes back as the reader left it, and the
// malformed inputs in readingStartsFromAFreshRecord depend on that.
TLVariant parse(const char* json)
{
    TLVariant value;
    unsigned position = 0;
    TLVariant::DeserializeFromJSON(TLString(json, int(strlen(json))), value, position);
    return value;
}

// The record written as JSON text and read back as the receiving client does.
BannerInfo throughJson(const BannerInfo& info)
{
    TLVariant body = info.toVariant();
    // toVariant() writes no index, yet a published record carries one beside its two parts. It is
    // added here so that fromVariant has to pass over it.
    body["index"] = 3;
    TLString text;
    body.SerializeToJSON(text);
    return BannerInfo::fromVariant(parse(text.c_str()));
}

// Starts from the defaults and then gives the colours, fonts, flags, alignment and texts other
// values, so a member that fell back to its default on the way would show up in the comparison.
// The first flag of makeFont is bold, hence fontBold true for the title and false for the scroll.
BannerInfo custom()
{
    BannerInfo info;
    info.setDefaults();
    info.bannerColor = QColor(1, 2, 3);
    info.bannerBkColor = QColor(250, 251, 252);
    info.bannerTransparent = false;
    info.bannerFont = BannerInfo::makeFont(QStringLiteral("Serif"), 40, true, true, true, true);
    info.align = 7; // passed on as it is
    info.scrollColor = QColor(9, 9, 9);
    info.scrollBkColor = QColor(0, 0, 0);
    info.scrollTransparent = true;
    info.scrollFont = BannerInfo::makeFont(QStringLiteral("宋体"), 12, false, true, false, true);
    // The quotes must be escaped in the JSON and restored, the Chinese characters must survive the
    // UTF-8 text, and the tags must stay plain characters.
    info.bannerText = QStringLiteral("标题 \"quoted\" <b>not bold</b>");
    // Two blanks are not an empty text and must come back untrimmed.
    info.scrollText = QStringLiteral("  ");
    return info;
}

} // namespace

class TestBannerInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        BannerInfo info;
        // A default-constructed QColor is invalid, so the record has no usable title colour until
        // setDefaults() has run.
        QVERIFY(!info.bannerColor.isValid());
        QVERIFY(info.bannerText.isEmpty() && info.scrollText.isEmpty());
        info.setDefaults();
        QCOMPARE(info.bannerColor, QColor(188, 171, 42));
        QCOMPARE(info.bannerBkColor, QColor(250, 10, 10));
        QVERIFY(info.bannerTransparent);
        QCOMPARE(info.bannerFont.family(), QStringLiteral("微软雅黑"));
        QCOMPARE(info.bannerFont.pointSize(), 36);
        // Qt 5 counts weights from 0 to 99, with 50 as normal and 75 as bold.
        QCOMPARE(info.bannerFont.weight(), 50);
        QVERIFY(!info.bannerFont.italic() && !info.bannerFont.underline() && !info.bannerFont.strikeOut());
        QCOMPARE(info.align, 0);
        QCOMPARE(info.scrollColor, QColor(9, 8, 68));
        QCOMPARE(info.scrollBkColor, QColor(180, 180, 209));
        QVERIFY(!info.scrollTransparent);
        QCOMPARE(info.scrollFont.pointSize(), 28);
        QCOMPARE(info.scrollFont.family(), QStringLiteral("微软雅黑"));
    }

    void colourIntegers_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("color");
        QTest::newRow("red") << 255 << QColor(255, 0, 0);
        QTest::newRow("green") << 65280 << QColor(0, 255, 0);
        QTest::newRow("blue") << 16711680 << QColor(0, 0, 255);
        // Red sits in the low byte, then green, then blue: 0x12 | 0x34 << 8 | 0x56 << 16 gives
        // 0x563412, so the bytes read in the opposite order to the QColor arguments.
        QTest::newRow("mixed") << 0x563412 << QColor(0x12, 0x34, 0x56);
    }

    void colourIntegers()
    {
        QFETCH(int, value);
        QFETCH(QColor, color);
        QCOMPARE(BannerInfo::intToColor(value), color);
        QCOMPARE(BannerInfo::colorToInt(color), value);
        // Alpha does not travel.
        QColor translucent = color;
        translucent.setAlpha(10);
        QCOMPARE(BannerInfo::colorToInt(translucent), value);
        // Bits above blue are dropped when reading.
        QCOMPARE(BannerInfo::intToColor(value | 0x7F000000), color);
    }

    void jsonFormHasEveryMember()
    {
        TLVariant body = custom().toVariant();
        TLVariant banner = body["banner"];
        TLVariant scroll = body["scroll"];
        QCOMPARE(int(banner["align"]), 7);
        QCOMPARE(bool(banner["fontItalic"]), true);
        QCOMPARE(bool(banner["fontBold"]), true);
        QCOMPARE(bool(banner["fontStrikeThrough"]), true);
        QCOMPARE(bool(banner["fontUnderLine"]), true);
        QCOMPARE(int(banner["fontSize"]), 40);
        // Shifts bind tighter than |, so this is 1 + 512 + 196608 = 197121.
        QCOMPARE(int(banner["fontColor"]), 1 | 2 << 8 | 3 << 16);
        QCOMPARE(QString::fromUtf8(static_cast<const char*>(banner["name"])), QStringLiteral("Serif"));
        QCOMPARE(int(banner["bkColor"]), 250 | 251 << 8 | 252 << 16);
        QCOMPARE(bool(banner["transparent"]), false);
        // custom() sets no speed, so the 1 does not come from its values.
        QCOMPARE(int(scroll["rollSpeed"]), 1);
        QCOMPARE(bool(scroll["fontBold"]), false);
        QVERIFY(!scroll.HasKey("align"));
        QVERIFY(!body.HasKey("index"));
    }

    void roundTripThroughJsonText_data()
    {
        QTest::addColumn<bool>("defaults");
        QTest::newRow("defaults") << true;
        QTest::newRow("every member changed") << false;
    }

    void roundTripThroughJsonText()
    {
        QFETCH(bool, defaults);
        BannerInfo info;
        if (defaults)
            info.setDefaults();
        else
            info = custom();
        const BannerInfo back = throughJson(info);
        QCOMPARE(back.bannerText, info.bannerText);
        QCOMPARE(back.scrollText, info.scrollText);
        // Family and size are compared before the whole record, so a failure names the member
        // instead of just reporting two unequal records.
        QCOMPARE(back.bannerFont.family(), info.bannerFont.family());
        QCOMPARE(back.bannerFont.pointSize(), info.bannerFont.pointSize());
        QVERIFY(back == info);
    }

    void readingStartsFromAFreshRecord()
    {
        // Missing parts and members read as 0, false and empty text, not as
        // the defaults.
        const BannerInfo info = BannerInfo::fromVariant(parse("{\"banner\":{\"text\":\"Hi\",\"fontSize\":\"40\"}}"));
        QCOMPARE(info.bannerText, QStringLiteral("Hi"));
        QCOMPARE(info.bannerFont.pointSize(), 40); // decimal text is read as a number
        // A missing colour goes through the integer 0 and becomes valid black, not the invalid
        // QColor of a new record.
        QCOMPARE(info.bannerColor, QColor(0, 0, 0));
        QCOMPARE(info.align, 0);
        QVERIFY(!info.bannerTransparent);
        QVERIFY(info.scrollText.isEmpty());
        QCOMPARE(info.scrollColor, QColor(0, 0, 0));

        // Empty text, a bare array, string, number or null, and parts of the wrong type must all
        // end in a blank record. The input is also the failure message, so the offending one is
        // printed.
        for (const char* odd : {"", "[1,2]", "\"text\"", "17", "{\"banner\":5,\"scroll\":[]}", "null"}) {
            const BannerInfo empty = BannerInfo::fromVariant(parse(odd));
            QVERIFY2(empty.bannerText.isEmpty() && empty.scrollText.isEmpty(), odd);
            QCOMPARE(empty.align, 0);
        }
    }

    void fontsFollowTheFlags()
    {
        const QFont bold = BannerInfo::makeFont(QStringLiteral("Serif"), 20, true, false, false, false);
        QCOMPARE(bold.weight(), 75);
        QVERIFY(BannerInfo::isBold(bold));
        QFont oblique = bold;
        // An oblique style counts as italic too, so a slanted font does not lose its flag when it
        // is written.
        oblique.setStyle(QFont::StyleOblique);
        QVERIFY(BannerInfo::isItalic(oblique));
        // A size below 1 keeps Qt's default rather than failing.
        const QFont zero = BannerInfo::makeFont(QStringLiteral("Serif"), 0, false, false, false, false);
        QCOMPARE(zero.pointSize(), QFont().pointSize());
    }
};

int main(int argc, char** argv)
{
    // No window is shown, so the core application is enough. It must exist before the tests run,
    // and the result of qExec becomes the exit code, nonzero when a test fails.
    QCoreApplication app(argc, argv);
    TestBannerInfo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bannerinfo.moc"
