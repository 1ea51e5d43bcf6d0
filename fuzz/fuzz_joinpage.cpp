// The stand-in web server's join pages: a request target (first line) and a
// Host header (the rest) from anyone. A page is given only for a meeting of
// the catalog, and what the input puts into it stays text: no markup, no
// second attribute, and a link that is the client's start address.
#include "FuzzCheck.h"
#include "FuzzSupport.h"
#include "JoinPages.h"
#include "MeetingCatalog.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

namespace {

const MeetingCatalog& catalog()
{
    static const MeetingCatalog meetings = [] {
        MeetingCatalog c;
        QString error;
        c.addMeeting(QJsonObject{{"meetingid", "1001"}, {"meetingtitle", "Plans & <b>budget</b>"},
                                 {"confuserpwd", "secret"}},
                     &error);
        c.addMeeting(QJsonObject{{"meetingid", "<a href=x>"}}, &error);
        return c;
    }();
    return meetings;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int newline = input.indexOf('\n');
    const QString target = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QByteArray host = newline < 0 ? QByteArray() : input.mid(newline + 1);
    const JoinPages::Page page = JoinPages::answer(catalog(), target, host);
    if (!page.found) {
        FUZZ_CHECK(page.body.isEmpty());
        return 0;
    }
    const QString id = QUrl::fromPercentEncoding(target.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('/'), 1, 1).toUtf8());
    FUZZ_CHECK(catalog().find(id) != nullptr);
    const QString body = QString::fromUtf8(page.body);
    // The template's own elements only.
    static const QRegularExpression tag(QStringLiteral("<(/?[a-zA-Z!][a-zA-Z0-9]*)"));
    QRegularExpressionMatchIterator tags = tag.globalMatch(body);
    static const QStringList allowed{"!DOCTYPE", "html", "/html", "head", "/head", "meta", "title", "/title",
                                     "style", "/style", "body", "/body", "h1", "/h1", "p", "/p", "a", "/a",
                                     "form", "/form", "label", "/label", "input", "button", "/button"};
    while (tags.hasNext())
        FUZZ_CHECK(allowed.contains(tags.next().captured(1)));
    FUZZ_CHECK(body.count(QStringLiteral("href=\"talvo://start?ip=")) == 1);
    FUZZ_CHECK(!body.contains(QLatin1String("<script")));
    return 0;
}
