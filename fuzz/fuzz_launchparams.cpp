// The start address in all three forms. The input is used twice: as the
// whole address (path form, plain query form, or an enciphered "param" whose
// cipher text is then garbage), and as the plain query that a web page
// enciphers with the test key, so that the deciphered text is fuzzed too.
// A refused address must leave the record as it was (the path form may only
// clear the hardware flag).
#include "FuzzSupport.h"
#include "LaunchParams.h"

#include <mbedtls/des.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray kTestKey = "Fuzz-Only-3DES-Test-Key!";

QString encipher(QByteArray plain)
{
    const int pad = 8 - plain.size() % 8;
    plain.append(QByteArray(pad, char(pad)));
    mbedtls_des3_context ctx;
    mbedtls_des3_init(&ctx);
    mbedtls_des3_set3key_enc(&ctx, reinterpret_cast<const unsigned char*>(kTestKey.constData()));
    QByteArray out(plain.size(), '\0');
    for (int i = 0; i < plain.size(); i += 8)
        mbedtls_des3_crypt_ecb(&ctx, reinterpret_cast<const unsigned char*>(plain.constData() + i),
                               reinterpret_cast<unsigned char*>(out.data() + i));
    mbedtls_des3_free(&ctx);
    return QString::fromLatin1(out.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A record with every field set, so that a change on refusal shows.
LaunchParams sentinel()
{
    LaunchParams p;
    p.ip = "old.host"; p.port = "81"; p.meetingid = "m"; p.pwd = "pw"; p.nickname = "n";
    p.usertype = "3"; p.thirdid = 5; p.extra1 = "e1"; p.extra2 = "e2"; p.linkname = "ln";
    p.linkurl = "lu"; p.isinstmeeting = true; p.hardware = true; p.hideme = true; p.meetingtype = 9;
    p.meetingtitle = "t"; p.notCreator = true; p.jumpurl = "j"; p.fileid = 4; p.pageid = 6;
    p.kickothersafterleaving = true; p.headurl = "h"; p.courseid = "c"; p.meetingname = "mn";
    p.enablelocalrecord = true; p.isautolocalrecord = true;
    return p;
}

bool sameRecord(const LaunchParams& a, const LaunchParams& b)
{
    return a.thirdid == b.thirdid && a.port == b.port && a.ip == b.ip && a.nickname == b.nickname
        && a.meetingid == b.meetingid && a.pwd == b.pwd && a.usertype == b.usertype
        && a.extra1 == b.extra1 && a.extra2 == b.extra2 && a.linkname == b.linkname
        && a.linkurl == b.linkurl && a.isinstmeeting == b.isinstmeeting && a.hardware == b.hardware
        && a.hideme == b.hideme && a.meetingtype == b.meetingtype && a.meetingtitle == b.meetingtitle
        && a.notCreator == b.notCreator && a.jumpurl == b.jumpurl && a.fileid == b.fileid
        && a.pageid == b.pageid && a.kickothersafterleaving == b.kickothersafterleaving
        && a.headurl == b.headurl && a.courseid == b.courseid && a.meetingname == b.meetingname
        && a.enablelocalrecord == b.enablelocalrecord && a.isautolocalrecord == b.isautolocalrecord;
}

void parseOne(const QString& address)
{
    const LaunchParams before = sentinel();
    launchParams() = before;
    if (parseLaunchParams(address, kTestKey)) {
        // The getters derive numbers and the base address from the texts.
        (void)getServerPort();
        (void)getWebBaseUrl();
        (void)getUserType();
        return;
    }
    LaunchParams expected = before;
    expected.hardware = launchParams().hardware;
    FUZZ_CHECK(sameRecord(launchParams(), expected));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    parseOne(QString::fromUtf8(bytes));
    parseOne(QStringLiteral("talvo://start?param=") + encipher(bytes) + QStringLiteral("&timestamp=1700000000"));
    return 0;
}
