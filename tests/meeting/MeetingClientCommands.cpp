/*
 * Carries out one command line at a time: run() picks the branch by the first word and mostly by
 * the number of words, acts on the captions, settings or engine, and answers through m_say.
 * engineCalls() fetches the engine's log for it and open() puts up the dialogs. A known command
 * with the wrong number of words matches no branch, so run() returns false for it as for an
 * unknown one.
 */
#include "MeetingClientCommands.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>

#include "AppAccessors.h"
#include "Utilities.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlbutton.h"
#include "tlui/tltabwidget.h"
#include "video/BannerMgr.h"
#include "video/NetWorkSettingWidget.h"
#include "video/MultiVideoWidget.h"
#include "video/SettingVideoWidget.h"
#include "video/SettingWidget.h"
#include "video/bannerDialog.h"
#include "video/bannerWidget.h"
#include "video/subtitleWidget.h"

MeetingClientCommands::MeetingClientCommands(const Engine& engine, std::function<void(const QString&)> say)
    : m_engine(engine), m_say(std::move(say))
{
}

bool MeetingClientCommands::run(const QString& line)
{
    // Runs of blanks count as one, so a caption typed with double blanks is set with single ones.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    if (command == QLatin1String("banner") && words.size() >= 3) {
        auto* dialog = new bannerDialog(words[1].toUInt(), words[2].toInt(), nullptr);
        dialog->editor()->bannerEdit()->setPlainText(QStringList(words.mid(3)).join(QLatin1Char(' ')));
        // Emitting the button's signal runs whatever is connected to it, without the dialog ever
        // being shown.
        emit dialog->editor()->sureButton()->clicked(false);
        m_say(QStringLiteral("banner %1 %2").arg(words[1], words[2]));
    } else if (command == QLatin1String("republish") && words.size() == 3) {
        BannerMgr::getInstance()->republishBanner(words[1].toInt(), words[2].toInt());
        m_say(QStringLiteral("republished %1 %2").arg(words[1], words[2]));
    } else if (command == QLatin1String("calls")) {
        // The prefix is escaped, so brackets or dots in it match literally. With no prefix only
        // "^" is left, and every entry matches.
        const QStringList calls = engineCalls().filter(QRegularExpression(
            QLatin1Char('^') + QRegularExpression::escape(words.mid(1).join(QLatin1Char(' ')))));
        for (const QString& call : calls)
            m_say(QStringLiteral("call ") + call);
        // The count comes last, so a reader knows that the list has ended.
        m_say(QStringLiteral("calls %1").arg(calls.size()));
    } else if (command == QLatin1String("clearcalls") && m_engine.clearCallLog) {
        m_engine.clearCallLog(m_engine.client);
        m_say(QStringLiteral("cleared"));
    } else if (command == QLatin1String("setting") && words.size() == 3) {
        m_say(QStringLiteral("setting %1 %2 %3")
                  .arg(words[1], words[2], Utilities::GetConfigValue(words[1], words[2], QString()).toString()));
    } else if (command == QLatin1String("multistream") && words.size() == 2) {
        // Any word but "on" switches it off.
        setMultiStreamEnabled(words[1] == QLatin1String("on"));
        m_say(QStringLiteral("multistream ") + words[1]);
    } else if (command == QLatin1String("open") && words.size() >= 2) {
        // Counts as known even when open() shows nothing; the missing "opened" answer is then the
        // only sign.
        open(words);
    } else {
        return false;
    }
    return true;
}

QStringList MeetingClientCommands::engineCalls() const
{
    if (!m_engine.callLog)
        return {};
    // The first call passes no buffer and only asks for the length; the second fetches the text.
    const int size = m_engine.callLog(m_engine.client, nullptr, 0);
    if (size <= 0)
        return {};
    // One byte more than the text leaves room for a closing zero, which the conversion below
    // leaves out by taking size bytes.
    QByteArray text(size + 1, '\0');
    m_engine.callLog(m_engine.client, text.data(), text.size());
    return QString::fromUtf8(text.constData(), size).split(QLatin1Char('\n'));
}

void MeetingClientCommands::open(const QStringList& words)
{
    const QString what = words[1];
    QWidget* shown = nullptr;
    if (what == QLatin1String("settings")) {
        // Made once and kept, so later calls show the same dialog with its state; without a TAB
        // word it stays on the page it had.
        static SettingWidget* settings = nullptr;
        if (!settings) {
            // Made after the join: catch up on what the join told the pages.
            settings = new SettingWidget(getMainWindow());
            settings->devicePage()->onInitResolution();
            if (isMultiStreamActive())
                settings->multiCameraPage()->onInitResolution();
        }
        if (words.size() == 3)
            settings->tabWidget()->setCurrentIndex(words[2].toInt());
        shown = settings;
    } else if (what == QLatin1String("proxy")) {
        auto* dialog = new NetWorkSettingWidget(nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        shown = dialog;
    } else if (what == QLatin1String("subtitle")) {
        auto* page = new subtitleWidget(nullptr);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->resize(600, 400);
        // Has to follow the resize, since the centred place is worked out from the page's size.
        page->move(GeneralDialog::centredPosition(QGuiApplication::primaryScreen()->availableGeometry(), page->size()));
        // A click closes the page, and WA_DeleteOnClose then frees it.
        QObject::connect(page, &subtitleWidget::sig_click, page, &QWidget::close);
        shown = page;
    } else if (what == QLatin1String("banner") && words.size() == 4) {
        shown = new bannerDialog(words[2].toUInt(), words[3].toInt(), nullptr);
    }
    if (!shown)
        return;
    shown->show();
    shown->raise();
    shown->activateWindow();
    m_say(QStringLiteral("opened ") + what);
}
