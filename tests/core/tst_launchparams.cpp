/*
 * Checks how a launch address becomes the process-wide launch record, and the triple DES and
 * deployment settings that go with it. An address comes in query form, path form or with an
 * enciphered query, and each form has a table of addresses and expected fields. Before every row
 * the record is filled with marker values, so a field that was reset can be told from one left
 * alone. fields() turns the record and two derived getters into text; accepted addresses are
 * compared on the named fields, refused ones on the whole map.
 */
#include "DeploymentSettings.h"
#include "LaunchParams.h"
#include "TripleDes.h"

#include <mbedtls/des.h>

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// Defined here only; the program reads its key from the deployment settings.
const QByteArray kTestKey = "Test-Key-For-3DES-Only!!";
const QByteArray kOtherKey = "Another-24-Byte-Key-1234";

// Enciphers a plain query the way the web page does: pad to whole blocks
// (the last byte counts the pad), triple DES in ECB, URL-safe Base64.
QString encipher(const QByteArray& plain, const QByteArray& key, bool pad = true)
{
    QByteArray data = plain;
    if (pad) {
        // n runs from 1 to 8: 27 bytes get five bytes of value 5, while 32 bytes get a whole block
        // of eights, so the last byte is a pad count in either case.
        const int n = 8 - data.size() % 8;
        data.append(QByteArray(n, char(n)));
    }
    mbedtls_des3_context ctx;
    mbedtls_des3_init(&ctx);
    // The call reads 24 bytes from the key whatever its size, so key must hold at least that many.
    mbedtls_des3_set3key_enc(&ctx, reinterpret_cast<const unsigned char*>(key.constData()));
    QByteArray out(data.size(), '\0');
    // ECB enciphers each block by itself. With pad off the caller has to pass whole blocks, since
    // a shorter rest would be left as zeros in the output.
    for (int i = 0; i + 8 <= data.size(); i += 8)
        mbedtls_des3_crypt_ecb(&ctx, reinterpret_cast<const unsigned char*>(data.constData() + i),
                               reinterpret_cast<unsigned char*>(out.data() + i));
    mbedtls_des3_free(&ctx);
    return QString::fromLatin1(out.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

using Fields = QMap<QString, QString>;

// Every field and getter as text, so that a whole record can be compared and
// a difference is named in the failure message.
Fields fields()
{
    const LaunchParams& p = launchParams();
    auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return {
        {"ip", p.ip}, {"port", p.port}, {"serverPort", QString::number(getServerPort())},
        {"webBaseUrl", getWebBaseUrl()}, {"meetingid", p.meetingid}, {"pwd", p.pwd},
        {"nickname", p.nickname}, {"usertype", p.usertype}, {"thirdid", QString::number(p.thirdid)},
        {"extra1", p.extra1}, {"extra2", p.extra2}, {"linkname", p.linkname}, {"linkurl", p.linkurl},
        {"isinstmeeting", b(p.isinstmeeting)}, {"hardware", b(p.hardware)}, {"hideme", b(p.hideme)},
        {"meetingtype", QString::number(p.meetingtype)}, {"meetingtitle", p.meetingtitle},
        {"notCreator", b(p.notCreator)}, {"jumpurl", p.jumpurl}, {"fileid", QString::number(p.fileid)},
        {"pageid", QString::number(p.pageid)}, {"kickothersafterleaving", b(p.kickothersafterleaving)},
        {"headurl", p.headurl}, {"courseid", p.courseid}, {"meetingname", p.meetingname},
        {"enablelocalrecord", b(p.enablelocalrecord)}, {"isautolocalrecord", b(p.isautolocalrecord)},
    };
}

// A record with every field set, so that "nothing changed" is visible.
void fillSentinel()
{
    LaunchParams& p = launchParams();
    p = LaunchParams();
    p.ip = "old.host"; p.port = "81"; p.meetingid = "m-old"; p.pwd = "pw-old"; p.nickname = "Old";
    p.usertype = "3"; p.thirdid = 5; p.extra1 = "e1"; p.extra2 = "e2"; p.linkname = "ln";
    p.linkurl = "lu"; p.isinstmeeting = true; p.hardware = true; p.hideme = true; p.meetingtype = 9;
    p.meetingtitle = "T"; p.notCreator = true; p.jumpurl = "j"; p.fileid = 4; p.pageid = 6;
    p.kickothersafterleaving = true; p.headurl = "h"; p.courseid = "c"; p.meetingname = "mn";
    p.enablelocalrecord = true; p.isautolocalrecord = true;
}

// Checks only the fields named in expected; the rest of the record may hold anything. A failed
// check returns from this function alone, so callers make it their last step.
void compareFields(const Fields& expected)
{
    const Fields actual = fields();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // A misspelt key would read as an empty text and pass wherever an empty value is expected.
        QVERIFY2(actual.contains(it.key()), qPrintable(it.key()));
        // The key is added to both sides so that the failure message names the field.
        QCOMPARE(actual.value(it.key()) + " <" + it.key() + ">", it.value() + " <" + it.key() + ">");
    }
}

} // namespace

Q_DECLARE_METATYPE(Fields)

class TestLaunchParams : public QObject
{
    Q_OBJECT

private slots:
    void init() { fillSentinel(); }

    void tripleDesKnownAnswer();
    void tripleDesInput_data();
    void tripleDesInput();

    void queryForm_data();
    void queryForm();
    void missingHeadUrlKeepsPrevious();
    void secondDecodingIgnoresLocale();

    void pathForm_data();
    void pathForm();

    void enciphered_data();
    void enciphered();

    void refused_data();
    void refused();

    void deploymentSettings();
    void updateLimits_data();
    void updateLimits();
};

void TestLaunchParams::tripleDesKnownAnswer()
{
    // Published three-key vector; also checked independently with OpenSSL.
    const QByteArray key = QByteArray::fromHex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    const QByteArray cipher = QByteArray::fromHex("A826FD8CE53B855FCCE21C8112256FE668D5C05DD9B6B900");
    TripleDes des(key.constData(), key.size());
    QVERIFY(des.isValid());
    std::string plain;
    // Padding removal is off because the vector has none: its last byte, p, is 112, and read as a
    // pad count for 24 bytes it would empty the result.
    des.decrypt(plain, reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size(), false);
    QCOMPARE(QByteArray::fromStdString(plain), QByteArray("The qufck brown fox jump"));
}

void TestLaunchParams::tripleDesInput_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<QByteArray>("plain");     // enciphered with kTestKey, no padding added
    QTest::addColumn<int>("cut");              // bytes of input dropped before decrypting
    QTest::addColumn<QByteArray>("expected");  // with removePadding

    const QByteArray block = "abcdefgh";
    QTest::newRow("pad 3 cut") << kTestKey << 24 << QByteArray("abcde\3\3\3") << 0 << QByteArray("abcde");
    // The length 8 is given because the text ends in a NUL, which a plain literal would lose; a
    // last byte of 0 removes nothing and all 16 bytes stay.
    QTest::newRow("pad 0 keeps all") << kTestKey << 24 << (block + QByteArray("1234567\0", 8)) << 0
                                     << (block + QByteArray("1234567\0", 8));
    QTest::newRow("pad = length empties") << kTestKey << 24 << QByteArray("1234567\x08") << 0 << QByteArray();
    // 0x40 asks for 64 bytes off a text of 8, which must give an empty result and not a negative
    // length.
    QTest::newRow("pad > length empties") << kTestKey << 24 << QByteArray("1234567\x40") << 0 << QByteArray();
    // Works because a QByteArray ends in a NUL, so the key can be measured: 24 characters.
    QTest::newRow("length 0 means up to NUL") << kTestKey << 0 << QByteArray("abcde\3\3\3") << 0 << QByteArray("abcde");
    QTest::newRow("not whole blocks") << kTestKey << 24 << (block + block) << 3 << QByteArray();
    QTest::newRow("no input") << kTestKey << 24 << block << 8 << QByteArray();
    QTest::newRow("key of 23 bytes refused") << kTestKey.left(23) << 23 << QByteArray("abcde\3\3\3") << 0 << QByteArray();
    QTest::newRow("key of 25 bytes refused") << (kTestKey + "x") << 25 << QByteArray("abcde\3\3\3") << 0 << QByteArray();
}

void TestLaunchParams::tripleDesInput()
{
    QFETCH(QByteArray, key);
    QFETCH(int, keyLength);
    QFETCH(QByteArray, plain);
    QFETCH(int, cut);
    QFETCH(QByteArray, expected);

    // The cipher text is made with the full kTestKey in every row, so a row with a bad key tests
    // the refusal in TripleDes and not the helper.
    QByteArray cipher = QByteArray::fromBase64(encipher(plain, kTestKey, false).toLatin1(),
                                               QByteArray::Base64UrlEncoding);
    cipher.chop(cut);
    TripleDes des(key.constData(), keyLength);
    // Old content shows that decrypt replaces or empties the output even when it refuses the
    // input.
    std::string out = "stale";
    des.decrypt(out, reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size(), true);
    QCOMPARE(QByteArray::fromStdString(out), expected);
}

void TestLaunchParams::queryForm_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Fields>("expected");

    QTest::newRow("required keys only")
        << "talvo://start?ip=10.0.0.5&meetingid=42&nickname=Ann"
        << Fields{{"ip", "10.0.0.5"}, {"port", ""}, {"serverPort", "80"}, {"webBaseUrl", "http://10.0.0.5"},
                  {"meetingid", "42"}, {"nickname", "Ann"}, {"pwd", ""}, {"usertype", ""}, {"thirdid", "0"},
                  {"pageid", "0"}, {"fileid", "0"}, {"notCreator", "false"}, {"hardware", "false"},
                  {"isinstmeeting", "false"}, {"extra1", ""}, {"extra2", ""}, {"headurl", "h"}};
    QTest::newRow("mixed key case, values keep case")
        << "talvo://start?IP=Meet.Example&MeetingId=7&NickName=BoB&Port=8080"
        << Fields{{"ip", "Meet.Example"}, {"meetingid", "7"}, {"nickname", "BoB"}, {"port", "8080"},
                  {"serverPort", "8080"}, {"webBaseUrl", "http://Meet.Example:8080"}};
    // A required key has to be present but may be empty; with no host and no port the base URL is
    // just the scheme.
    QTest::newRow("empty required values pass")
        << "talvo://start?ip=&meetingid=&nickname="
        << Fields{{"ip", ""}, {"meetingid", ""}, {"nickname", ""}, {"webBaseUrl", "http://"}};
    // The number falls to 0, not to the 80 used when no port is given, while the base URL carries
    // the text unchanged.
    QTest::newRow("port not a number")
        << "talvo://start?ip=h&meetingid=1&nickname=n&port=web"
        << Fields{{"serverPort", "0"}, {"webBaseUrl", "http://h:web"}};
    // password beats pwd whenever its key is present, even when empty and in either order.
    QTest::newRow("empty password overrides pwd")
        << "talvo://start?ip=h&meetingid=1&nickname=n&pwd=abc&password="
        << Fields{{"pwd", ""}};
    QTest::newRow("password wins when it comes first")
        << "talvo://start?ip=h&meetingid=1&nickname=n&password=x&pwd=y"
        << Fields{{"pwd", "x"}};
    QTest::newRow("pwd alone")
        << "talvo://start?ip=h&meetingid=1&nickname=n&pwd=y"
        << Fields{{"pwd", "y"}};
    // A flag is on when its value reads as a number other than 0: 2, 1 and -1 turn it on, while
    // true, 0 and an empty text do not.
    QTest::newRow("flags: digits on, words off")
        << "talvo://start?ip=h&meetingid=1&nickname=n&hideme=true&isinstmeeting=2&hardware=1"
           "&kickothersafterleaving=0&enablelocalrecord=&isautolocalrecord=-1"
        << Fields{{"hideme", "false"}, {"isinstmeeting", "true"}, {"hardware", "true"},
                  {"kickothersafterleaving", "false"}, {"enablelocalrecord", "false"},
                  {"isautolocalrecord", "true"}};
    QTest::newRow("absent flags are off")
        << "talvo://start?ip=h&meetingid=1&nickname=n"
        << Fields{{"hideme", "false"}, {"kickothersafterleaving", "false"}, {"enablelocalrecord", "false"},
                  {"isautolocalrecord", "false"}};
    QTest::newRow("repeated key: later wins")
        << "talvo://start?ip=h&meetingid=1&nickname=A&nickname=B"
        << Fields{{"nickname", "B"}};
    QTest::newRow("repeated key across case: later wins")
        << "talvo://start?ip=h&meetingid=1&NICKNAME=A&nickname=B&MeetingID=2"
        << Fields{{"nickname", "B"}, {"meetingid", "2"}};
    QTest::newRow("numbers")
        << "talvo://start?ip=h&meetingid=1&nickname=n&thirdid=1234&meetingtype=12&fileid=8&pageid=3"
        << Fields{{"thirdid", "1234"}, {"meetingtype", "12"}, {"fileid", "8"}, {"pageid", "3"}};
    // The whole text has to be an integer: 1x gives 0 and not 1, and 2.5 gives 0 and not 2.
    QTest::newRow("bad numbers read 0")
        << "talvo://start?ip=h&meetingid=1&nickname=n&thirdid=abc&meetingtype=1x&fileid=&pageid=2.5"
        << Fields{{"thirdid", "0"}, {"meetingtype", "0"}, {"fileid", "0"}, {"pageid", "0"}};
    // The query is split before it is decoded, so %26 becomes an ampersand inside the title and
    // does not start a new pair. %20 turns into a space, but a plus sign stays a plus.
    QTest::newRow("percent-decoded UTF-8, plus stays")
        << "talvo://start?ip=h&meetingid=1&nickname=%E5%BC%A0%20San+Jr&meetingtitle=Q%26A"
        << Fields{{"nickname", QString::fromUtf8("张 San+Jr")}, {"meetingtitle", "Q&A"}};
    // jumpurl is encoded twice here and loses one level only: %253A ends as %3A. In linkurl the
    // encoded ampersand stays part of the value.
    QTest::newRow("addresses decoded once more")
        << "talvo://start?ip=h&meetingid=1&nickname=n&linkurl=http%3A%2F%2Fx.org%2Fp%3Fa%3D1%26b%3D%E5%BC%A0"
           "&jumpurl=http%253A%252F%252Fj.org&headurl=http%3A%2F%2Fh.org%2Fme.png"
        << Fields{{"linkurl", QString::fromUtf8("http://x.org/p?a=1&b=张")}, {"jumpurl", "http%3A%2F%2Fj.org"},
                  {"headurl", "http://h.org/me.png"}};
    QTest::newRow("other texts")
        << "talvo://start?ip=h&meetingid=1&nickname=n&usertype=2&linkname=Docs&courseid=C9&meetingname=Weekly"
        << Fields{{"usertype", "2"}, {"linkname", "Docs"}, {"courseid", "C9"}, {"meetingname", "Weekly"}};
    QTest::newRow("timestamp pair accepted")
        << "talvo://start?ip=h&meetingid=1&nickname=n&timestamp=1700000000"
        << Fields{{"ip", "h"}};
    // Plain addresses whose values or other keys carry the letters "param"
    // are not mistaken for the enciphered form.
    QTest::newRow("param in values is plain")
        << "talvo://start?ip=h&meetingid=1&nickname=param&meetingtitle=Parameters%20param=1"
           "&linkurl=http%3A%2F%2Fx%2F%3Fparam%3D2"
        << Fields{{"nickname", "param"}, {"meetingtitle", "Parameters param=1"}, {"linkurl", "http://x/?param=2"}};
    // The key is myparam, so looking for the letters param= alone would take this address for an
    // enciphered one.
    QTest::newRow("key ending in param is plain")
        << "talvo://start?ip=h&meetingid=1&nickname=n&myparam=3"
        << Fields{{"nickname", "n"}};
    QTest::newRow("param in the path before the query is plain")
        << "talvo://start/param=1?ip=h&meetingid=1&nickname=n"
        << Fields{{"ip", "h"}};
}

void TestLaunchParams::queryForm()
{
    QFETCH(QString, address);
    QFETCH(Fields, expected);
    QVERIFY(parseLaunchParams(address, kTestKey));
    compareFields(expected);
}

// An absent headurl keeps what an earlier address set, while one given empty clears it, so the
// three calls have to run in this order on one record.
void TestLaunchParams::missingHeadUrlKeepsPrevious()
{
    QVERIFY(parseLaunchParams("talvo://start?ip=h&meetingid=1&nickname=n&headurl=a.png", kTestKey));
    QCOMPARE(getHeadUrl(), QString("a.png"));
    QVERIFY(parseLaunchParams("talvo://start?ip=h&meetingid=1&nickname=n", kTestKey));
    QCOMPARE(getHeadUrl(), QString("a.png"));
    QVERIFY(parseLaunchParams("talvo://start?ip=h&meetingid=1&nickname=n&headurl=", kTestKey));
    QCOMPARE(getHeadUrl(), QString());
}

void TestLaunchParams::secondDecodingIgnoresLocale()
{
    // Text already decoded once must not pass through a legacy locale
    // encoding on its way to the second decoding.
    QTextCodec* previous = QTextCodec::codecForLocale();
    // Latin-1 has no code for the Chinese character, so a detour through the locale encoding would
    // lose it.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO 8859-1"));
    const bool ok = parseLaunchParams(
        "talvo://start?ip=h&meetingid=1&nickname=n&linkurl=http%3A%2F%2Fx%2F%E5%BC%A0%3Fq%3D1%26r%3D2", kTestKey);
    // Restored before the checks, because a failing check returns at once and would leave the
    // codec changed for the tests that follow.
    QTextCodec::setCodecForLocale(previous);
    QVERIFY(ok);
    QCOMPARE(getLinkUrl(), QString::fromUtf8("http://x/张?q=1&r=2"));
}

void TestLaunchParams::pathForm_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Fields>("expected");

    // Fields the path form does not carry keep the sentinel's values.
    const Fields untouched{{"notCreator", "true"}, {"kickothersafterleaving", "true"}, {"headurl", "h"},
                           {"courseid", "c"}, {"meetingname", "mn"}, {"enablelocalrecord", "true"},
                           {"isautolocalrecord", "true"}};
    // Split at slashes, the address of this row has six parts, counting the scheme and the empty
    // part after it. An absent pageid reads 1 here, whereas the query form gives 0.
    Fields six{{"ip", "meet.host"}, {"port", "8080"}, {"serverPort", "8080"}, {"meetingid", "123"},
               {"pwd", "pw"}, {"nickname", "Nick"}, {"usertype", ""}, {"thirdid", "0"}, {"extra1", ""},
               {"extra2", ""}, {"linkname", ""}, {"linkurl", ""}, {"isinstmeeting", "false"},
               {"hideme", "false"}, {"meetingtype", "0"}, {"meetingtitle", ""}, {"jumpurl", ""},
               {"fileid", "0"}, {"pageid", "1"}, {"hardware", "false"}};
    six.insert(untouched);
    QTest::newRow("six parts") << "talvo://meet.host:8080/123/pw/Nick" << six;

    QTest::newRow("host without port")
        << "talvo://meet.host/123/pw/Nick"
        << Fields{{"ip", "meet.host"}, {"port", ""}, {"serverPort", "80"}, {"webBaseUrl", "http://meet.host"}};

    Fields all{{"ip", "h"}, {"port", "1"}, {"meetingid", "m"}, {"pwd", "p"}, {"nickname", "n"},
               {"usertype", "2"}, {"thirdid", "77"}, {"extra1", "x8"}, {"extra2", "x9"}, {"linkname", "Docs"},
               {"linkurl", "http://x.org/a"}, {"isinstmeeting", "true"}, {"hideme", "true"},
               {"meetingtype", "12"}, {"meetingtitle", "Title"}, {"jumpurl", "http://j"}, {"fileid", "5"},
               {"pageid", "6"}, {"hardware", "false"}};
    all.insert(untouched);
    // Counted from 0 the address has parts 0 to 23, and x8, x9 and 13 to 17 give their own
    // positions. Parts 13 to 17 show up in no expected field; the two flags sit at 12 and 18,
    // before and after them.
    QTest::newRow("every part")
        << "talvo://h:1/m/p/n/2/77/x8/x9/Docs/http%3A%2F%2Fx.org%2Fa/1/13/14/15/16/17/1/12/Title/http%3A%2F%2Fj/5/6"
        << all;
    // The closing slash makes a last part that is there but empty, so pageid reads 0; the 1 is
    // only for an address that ends earlier.
    QTest::newRow("pageid 0 when given empty")
        << "talvo://h:1/m/p/n/2/77/x8/x9/Docs/l/1/13/14/15/16/17/1/12/Title/j/5/"
        << Fields{{"pageid", "0"}, {"fileid", "5"}};
    QTest::newRow("empty parts kept")
        << "talvo://h:1//p/n"
        << Fields{{"meetingid", ""}, {"pwd", "p"}, {"nickname", "n"}};
}

void TestLaunchParams::pathForm()
{
    QFETCH(QString, address);
    QFETCH(Fields, expected);
    QVERIFY(parseLaunchParams(address, kTestKey));
    compareFields(expected);
}

void TestLaunchParams::enciphered_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Fields>("expected");

    const QByteArray plain = QString::fromUtf8(
        "ip=10.1.2.3&port=8080&meetingid=99&nickname=%E5%BC%A0%E4%B8%89&pwd=secret&hideme=1&usertype=2").toUtf8();
    const Fields fieldsOfPlain{{"ip", "10.1.2.3"}, {"port", "8080"}, {"meetingid", "99"},
                               {"nickname", QString::fromUtf8("张三")}, {"pwd", "secret"}, {"hideme", "true"},
                               {"usertype", "2"}, {"notCreator", "false"}};
    const QString cipher = encipher(plain, kTestKey);

    QTest::newRow("with timestamp") << "talvo://start?param=" + cipher + "&timestamp=1700000000" << fieldsOfPlain;
    QTest::newRow("without timestamp") << "talvo://start?param=" + cipher << fieldsOfPlain;
    // The strays go in after five characters, in the middle of a four-character Base64 group, so
    // the decoder must skip them without losing its place.
    QTest::newRow("padding and stray characters skipped")
        << "talvo://start?param=" + cipher.left(5) + ".!*~" + cipher.mid(5) + "==&timestamp=1" << fieldsOfPlain;
    QTest::newRow("param after another pair") << "talvo://start?v=2&param=" + cipher << fieldsOfPlain;

    // A plain text of whole blocks gets a whole block of padding.
    const QByteArray whole = "ip=a&meetingid=b&nickname=cdefgh";
    QCOMPARE(whole.size() % 8, 0);
    QTest::newRow("whole-block plain text")
        << "talvo://start?param=" + encipher(whole, kTestKey) << Fields{{"nickname", "cdefgh"}};

    // The timestamp travels in the clear and joins the deciphered pairs.
    QTest::newRow("clear tail joins the query")
        << "talvo://start?param=" + encipher("ip=a&meetingid=b", kTestKey) + "&timestamp=1&nickname=tail"
        << Fields{{"ip", "a"}, {"meetingid", "b"}, {"nickname", "tail"}};
}

void TestLaunchParams::enciphered()
{
    QFETCH(QString, address);
    QFETCH(Fields, expected);
    QVERIFY(parseLaunchParams(address, kTestKey));
    compareFields(expected);
}

void TestLaunchParams::refused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("key");
    // True for addresses read as path form: hardware is set to false there before the parts are
    // counted, so it changes even when the address is refused.
    QTest::addColumn<bool>("hardwareCleared");

    // The 27 bytes are padded to 32 and give 43 Base64 characters; the rows that cut the text rest
    // on this.
    const QString good = encipher("ip=a&meetingid=b&nickname=c", kTestKey);
    QTest::newRow("no nickname") << "talvo://start?ip=h&meetingid=1&pwd=x" << kTestKey << false;
    QTest::newRow("no ip") << "talvo://start?IPX=h&meetingid=1&nickname=n" << kTestKey << false;
    QTest::newRow("no meetingid") << "talvo://start?ip=h&nickname=n&port=1" << kTestKey << false;
    QTest::newRow("no query") << "talvo://start" << kTestKey << false;
    QTest::newRow("path of 5 parts") << "talvo://h:1/m/p" << kTestKey << true;
    QTest::newRow("empty address") << "" << kTestKey << true;
    // Eight characters hold 6 bytes, less than one block.
    QTest::newRow("cipher text too short") << "talvo://start?param=" + good.left(8) << kTestKey << false;
    // Forty characters hold 30 bytes, three whole blocks and a rest of 6.
    QTest::newRow("cipher text cut") << "talvo://start?param=" + good.left(good.size() - 3) << kTestKey << false;
    QTest::newRow("empty cipher text") << "talvo://start?param=&timestamp=1" << kTestKey << false;
    // The length is valid, so deciphering runs and the refusal has to come from what it yields.
    QTest::newRow("wrong key") << "talvo://start?param=" + good << kOtherKey << false;
    QTest::newRow("no key configured") << "talvo://start?param=" + good << QByteArray() << false;
    QTest::newRow("key of 23 bytes") << "talvo://start?param=" + good << kTestKey.left(23) << false;
    QTest::newRow("key of 25 bytes") << "talvo://start?param=" + good << (kTestKey + "!") << false;
    // A timestamp in front of the cipher text leaves nothing to decipher.
    QTest::newRow("timestamp first") << "talvo://start?param=timestamp=1" << kTestKey << false;
}

void TestLaunchParams::refused()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, key);
    QFETCH(bool, hardwareCleared);

    // The record is copied as text first, so the comparison at the end covers the whole map: a
    // refused address must not leave half of its values behind.
    Fields before = fields();
    QVERIFY(!parseLaunchParams(address, key));
    if (hardwareCleared)
        before["hardware"] = "false";
    QCOMPARE(fields(), before);
}

void TestLaunchParams::deploymentSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("deployment.ini");

    // Truncating replaces the former content, and the file is closed when f goes out of scope, so
    // the next read sees the whole body. A failing QVERIFY here leaves only the lambda.
    auto write = [&file](const QByteArray& body) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    };

    write("[deployment]\nlaunchCipherKey=Test-Key-For-3DES-Only!!\nengineAppId=abc123xyz\n"
          "engineAppKey=0123456789abcdef\n");
    QCOMPARE(DeploymentSettings::launchCipherKey(file), kTestKey);
    QCOMPARE(DeploymentSettings::engineAppId(file), QByteArray("abc123xyz"));
    QCOMPARE(DeploymentSettings::engineAppKey(file), QByteArray("0123456789abcdef"));

    // A comma inside the key needs no quoting to survive.
    write("[deployment]\nlaunchCipherKey=Key,With,Commas-24bytes!\n");
    // INI readers such as QSettings split an unquoted value at its commas into a list, so the key
    // has to be put together again.
    QCOMPARE(DeploymentSettings::launchCipherKey(file), QByteArray("Key,With,Commas-24bytes!"));
    write("[deployment]\nlaunchCipherKey=\"Key,With,Commas-24bytes!\"\n");
    QCOMPARE(DeploymentSettings::launchCipherKey(file), QByteArray("Key,With,Commas-24bytes!"));
    // Quoting keeps the characters the INI syntax gives a meaning.
    write("[deployment]\nlaunchCipherKey=\"K;#\\\"\\\\Quoted-24-bytes-key\"\n");
    // In the file the quote and the backslash are escaped; once read, the key is K;#, a quote, a
    // backslash and 19 more characters, 24 in all.
    QCOMPARE(DeploymentSettings::launchCipherKey(file), QByteArray("K;#\"\\Quoted-24-bytes-key"));

    // Wrong lengths are refused; the warning must not carry the value.
    write("[deployment]\nlaunchCipherKey=short-key-SECRET\n");
    // The message must be announced before the call that logs it, and the test fails if it never
    // comes. The pattern rejects a text containing SECRET, which stands at the end of the bad key.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^(?!.*SECRET).*not 24 bytes.*"));
    QCOMPARE(DeploymentSettings::launchCipherKey(file), QByteArray());

    QFile::remove(file);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not 24 bytes"));
    QCOMPARE(DeploymentSettings::launchCipherKey(file), QByteArray());
    QCOMPARE(DeploymentSettings::engineAppId(file), QByteArray());
}

void TestLaunchParams::updateLimits_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<qint64>("download");
    QTest::addColumn<qint64>("unpacked");
    QTest::addColumn<qint64>("entries");
    QTest::addColumn<int>("warnings");

    // The type is 64 bits wide because 2048 * mib is 2147483648, one more than a 32-bit int can
    // hold.
    const qint64 mib = 1024 * 1024;
    QTest::newRow("defaults") << QByteArray() << 512 * mib << 2048 * mib << qint64(20000) << 0;
    // Sizes are written in MiB and returned in bytes, so 3 becomes 3145728, while the entry count
    // is taken as it is. The blank before 7 does no harm.
    QTest::newRow("set") << QByteArray("updateMaxDownloadMiB=1\nupdateMaxUnpackedMiB=3\nupdateMaxEntries= 7\n")
                         << mib << 3 * mib << qint64(7) << 0;
    QTest::newRow("unusable values take the defaults")
        << QByteArray("updateMaxDownloadMiB=0\nupdateMaxUnpackedMiB=-5\nupdateMaxEntries=lots\n") << 512 * mib
        << 2048 * mib << qint64(20000) << 3;
    // The value itself fits 64 bits, but times 1048576 it does not, so the default is used instead
    // of a wrapped product.
    QTest::newRow("too large to count in bytes") << QByteArray("updateMaxUnpackedMiB=9223372036854775807\n")
                                                 << 512 * mib << 2048 * mib << qint64(20000) << 1;
}

void TestLaunchParams::updateLimits()
{
    QFETCH(QByteArray, lines);
    QFETCH(qint64, download);
    QFETCH(qint64, unpacked);
    QFETCH(qint64, entries);
    QFETCH(int, warnings);

    QTemporaryDir dir;
    const QString file = dir.filePath("deployment.ini");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[deployment]\n" + lines);
    f.close();
    // One announcement covers one message, so each expected warning needs its own, made before the
    // getters run.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^deployment setting deployment/updateMax.* is not a "
                                                              "positive whole number; \\d+ is used$"));
    QCOMPARE(DeploymentSettings::updateMaxDownloadBytes(file), download);
    QCOMPARE(DeploymentSettings::updateMaxUnpackedBytes(file), unpacked);
    QCOMPARE(DeploymentSettings::updateMaxEntries(file), entries);
}

// A core application is enough, as nothing here draws.
QTEST_GUILESS_MAIN(TestLaunchParams)
#include "tst_launchparams.moc"
