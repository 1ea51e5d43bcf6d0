/*
 * Works the chairman's controls by calling the widgets' setters and slots directly, with no
 * pointer or key events. run() looks up the session and the moderator panel anew for each line,
 * handles the short commands itself and passes the others to show(), summary() and
 * answerNextQuestion(); answers go out through m_say. The answer command only starts a timer, so
 * it can be sent before the command that brings up the question.
 */
#include "MeetingClientRoom.h"

#include <QApplication>
#include <QTextEdit>
#include <QTimer>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "collab/SummaryWidget.h"
#include "collab/moderatorCtlWidget.h"
#include "gui/BubbleWidget.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "meeting/menuArea.h"
#include "collab/telephonekey.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "tlui/tllineedit.h"
#include "video/VideoLoopWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

namespace {

// Gives the first visible box among the top-level windows, or null when none is open; with several
// open, the order of Qt's list decides.
QMessageBoxEx* openQuestion()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBoxEx*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

MeetingClientRoom::MeetingClientRoom(IxoMeeting* window, std::function<void(const QString&)> say)
    : m_window(window), m_say(std::move(say))
{
}

bool MeetingClientRoom::run(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    CMeetingSession* session = getMeetingSession();
    // Without a session every command is refused, with the same false as an unknown one.
    if (words.isEmpty() || !session)
        return false;
    const QString& command = words[0];
    // Fetched before the command is known, so the window's menu area must exist for any command.
    moderatorCtlWidget* panel = m_window->getMenuArea()->getModeratorCtlWidget();
    // True only when the last word is exactly "1". A bare "handsup" has itself as last word and so
    // counts as off.
    const bool on = words.value(words.size() - 1) == QLatin1String("1");
    if (command == QLatin1String("mod") && words.size() == 3) {
        // A box name not in the list changes nothing, yet the command still counts as known.
        const QString& box = words[1];
        if (box == QLatin1String("lock"))
            panel->setLockState(on);
        else if (box == QLatin1String("free"))
            panel->setFreeState(on);
        else if (box == QLatin1String("main"))
            panel->setMainSpeakState(on);
        else if (box == QLatin1String("record"))
            panel->setRecordState(on);
        else if (box == QLatin1String("global"))
            panel->setGlobalState(on);
        else if (box == QLatin1String("manual"))
            panel->setManualState(on);
    } else if (command == QLatin1String("handsup")) {
        // setChecked() on a Qt button emits no clicked(), so the click's handler is called
        // separately, after the button shows the new state.
        panel->handsUpButton()->setChecked(on);
        panel->HandUpClick(on);
    } else if (command == QLatin1String("handsresult")) {
        m_say(QStringLiteral("handsresult ") + panel->resultBubble()->label().text());
    } else if (command == QLatin1String("rawhandsup")) {
        session->CallClientFunction("ClientFunc_HandsUp", -1, TLVariant(true));
    } else if (command == QLatin1String("answer")) {
        answerNextQuestion(on);
    } else if (command == QLatin1String("modal")) {
        // Looks once and does not wait: a box that opens a moment later is reported as "none".
        QMessageBoxEx* box = openQuestion();
        m_say(QStringLiteral("modal ") + (box ? box->text() : QStringLiteral("none")));
    } else if (command == QLatin1String("state")) {
        const int layout = session->HasLayoutMode() ? m_window->getLayout() : -1;
        m_say(QStringLiteral("state sync %1 layout %2 locked %3")
                  .arg(session->GetSyncVideoMode())
                  .arg(layout)
                  .arg(session->IsRoomLocked() ? 1 : 0));
    } else if (command == QLatin1String("keypad")) {
        if (words.value(1) == QLatin1String("call"))
            panel->keypad()->slot_recBtnCall();
        else
            m_say(QStringLiteral("keypad %1|%2").arg(panel->keypad()->statusLabel()->text(),
                                                     panel->keypad()->calledNumber()));
    } else if (command == QLatin1String("show")) {
        show(words.value(1), words.value(2));
    } else if (command == QLatin1String("summary")) {
        // The text is cut from the raw line, not from words, so blanks inside it survive: "summary
        // commit a  b" passes on "a  b". Each blank counts here, so the first two words need
        // single blanks after them.
        summary(words.value(1), line.section(QLatin1Char(' '), 2));
    } else {
        return false;
    }
    return true;
}

// Returns at once and looks for a visible box every 20 ms, with no time limit. The timer also
// fires inside the event loop of a modal box, which is how a box that blocks its caller can still
// be answered.
void MeetingClientRoom::answerNextQuestion(bool accept)
{
    // The window owns the timer, so a wait that never finds a box ends with the window.
    auto* poll = new QTimer(m_window);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, accept] {
        QMessageBoxEx* box = openQuestion();
        if (!box)
            return;
        // Stopped before the click, so a further box opened by the click is not answered by this
        // timer too. deleteLater() only deletes back in the event loop, so the lambda's captured
        // values stay valid for the lines below.
        poll->deleteLater();
        poll->stop();
        m_say(QStringLiteral("answered"));
        if (accept)
            box->onClickSure(false);
        else
            box->onClickCannel(false);
    });
    poll->start(20);
}

void MeetingClientRoom::summary(const QString& command, const QString& text)
{
    SummaryWidget* dialog = m_window->getTitleWidget()->getSummaryWidget();
    if (command == QLatin1String("edit")) {
        // edit and commit press the same button, so what a press does depends on the dialog's
        // state; edit has to come before commit.
        dialog->OnBtnEditAndCommitClicked(false);
    } else if (command == QLatin1String("commit")) {
        // The text has to be in place before the press that commits it.
        dialog->conclusion()->setPlainText(text);
        dialog->OnBtnEditAndCommitClicked(false);
    } else if (command == QLatin1String("confirm")) {
        dialog->OnBtnConfirmSummaryClicked(false);
    } else if (command == QLatin1String("state")) {
        // The text goes last, since it may hold blanks and line breaks of its own.
        m_say(QStringLiteral("summary editing %1 other %2 confirmed %3 text %4")
                  .arg(dialog->isEditing() ? 1 : 0)
                  .arg(dialog->isOtherEditing() ? 1 : 0)
                  .arg(dialog->isConfirmed() ? 1 : 0)
                  .arg(dialog->conclusion()->toPlainText()));
    }
}

void MeetingClientRoom::show(const QString& what, const QString& argument)
{
    moderatorCtlWidget* panel = m_window->getMenuArea()->getModeratorCtlWidget();
    if (what == QLatin1String("moderator")) {
        // A panel already open is left as it is, and the answer is still given.
        if (!panel->isVisible())
            m_window->getMenuArea()->showPopupWidget(panel);
    } else if (what == QLatin1String("rotation")) {
        panel->VideoLoopClick(true);
    } else if (what == QLatin1String("keypad")) {
        // The number must be in the field before the call button's slot runs.
        panel->keypad()->numberField()->setText(argument);
        panel->keypad()->slot_recBtnCall();
    } else if (what == QLatin1String("summary")) {
        m_window->getTitleWidget()->onBtnClickSummary(false);
    } else if (what == QLatin1String("whiteboardtile") || what == QLatin1String("fullscreentile")) {
        const QVector<uservideowidget*>& tiles = m_window->getVideoAreaWidget()->videoList();
        // With no tile there is nothing to move or enlarge, and no "shown" answer tells the reader
        // so.
        if (tiles.isEmpty())
            return;
        if (what == QLatin1String("whiteboardtile"))
            m_window->getVideoAreaWidget()->addDataWidget(tiles.last());
        else
            m_window->getVideoAreaWidget()->OnVideoFullScreen(tiles.first());
    } else if (what == QLatin1String("none")) {
        // topLevelWidgets() returns a list of its own, so hiding windows does not disturb the
        // loop. Open question boxes are hidden as well.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != m_window && widget->isVisible())
                widget->hide();
        }
    } else {
        return;
    }
    // Sent only after the call above has returned, so a slot that blocks while its dialog is open
    // holds the answer back.
    m_say(QStringLiteral("shown ") + what);
}
