/*
 * Shows the meeting summary and coordinates who may change its conclusion. Text travels through
 * the web API, whose answers come back as signals, while the edit lock travels as room messages
 * handled in OnFeedBack. Pressing Edit only sends a request; editing starts when that request
 * comes back from the room and no one else holds the lock. A commit stores the text and releases
 * the lock, and a confirmation is stored first and announced to the room afterwards. All this
 * rests on the flags m_requested, m_editing, m_otherEditing and m_confirmed together with
 * m_editorId, where 0 means that nobody holds the lock.
 */
#include "SummaryWidget.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QTextEdit>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/MeetingWebApi.h"
#include "network/JsonReply.h"
#include "network/WebApiClient.h"
#include "platform/DebugOutput.h"
#include "tlui/tlbutton.h"
#include "UserProperties.h"

namespace {

QString fontSize(int pixels)
{
    return QStringLiteral("%1px").arg(QString::number(pixels * scaleFactor));
}

QLabel* label(QWidget* parent, const QString& text, const QString& sheet)
{
    auto* l = new QLabel(text, parent);
    // Meeting names, sponsors and invitees come from the server: plain text.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(sheet);
    return l;
}

TLButtonStyle barButtonStyle()
{
    const QColor white(Qt::white);
    const QColor grey(139, 139, 139);
    const QColor accent(42, 178, 241);
    return TLButtonStyle(TLStateColors(white, white, white, white, white),
                         TLStateColors(grey, accent, grey, accent, grey),
                         TLFontStyle(scaledPixels(14), true), Qt::white, 2, 0, Qt::transparent);
}

const char kScrollBar[] =
    "QScrollBar:vertical{width:8px;background:rgb(245,249,252);}"
    "QScrollBar::handle:vertical{border-radius:4px;background:rgb(188,199,174);}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{width:0px;height:0px;border-radius:4px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgb(245,249,252);border-radius:4px;}";

} // namespace

SummaryWidget::SummaryWidget(QWidget*)
    : GeneralDialog(QString(), TLWidgetStyle(Qt::transparent), true, nullptr)
    , m_conclusion(new QTextEdit(this))
    , m_cancelBtn(new TLButton(this, barButtonStyle(), LngTexts::lng_summary_cancel))
    , m_editBtn(new TLButton(this, barButtonStyle(), LngTexts::lng_summary_edit))
    , m_confirmBtn(new TLButton(this, barButtonStyle(), LngTexts::lng_summary_confirm))
{
    stepMark(QStringLiteral("SummaryWidget::SummaryWidget"));
    setFixedSize(scaledPixels(600), scaledPixels(450));
    setTitleBarHidden(true);
    setTitleBackground(Qt::white);
    setModal(true);

    const QString caption = QStringLiteral("background-color:transparent;color:#666666;font-weight:normal;font-size:")
                            + fontSize(14);
    const QString value = QStringLiteral("background-color:transparent;color:#333333;font-weight:normal;font-size:")
                          + fontSize(14);
    m_title = label(this, LngTexts::lng_summary_table,
                    QStringLiteral("background-color:transparent;color:#333333;font-weight:bold;font-size:")
                        + fontSize(18));
    m_title->setAlignment(Qt::AlignCenter);
    // The order is shared by m_captions and m_values: 0 name, 1 time, 2 sponsor, 3 invitees.
    // OnConnect, OnInviteUsersResult and the accessors in the header use these indexes directly.
    const QString captions[4] = {LngTexts::lng_summary_name, LngTexts::lng_summary_time,
                                 LngTexts::lng_summary_sponsor, LngTexts::lng_summary_doctor};
    for (int i = 0; i < 4; ++i) {
        m_captions[i] = label(this, captions[i], caption);
        m_values[i] = label(this, QString(), value);
    }
    m_tips = label(this, LngTexts::lng_summary_tips, caption);
    // The conclusion is stored and fetched as plain text, so pasted formatting is dropped here
    // already.
    m_conclusion->setAcceptRichText(false);
    m_conclusion->setReadOnly(true);
    m_conclusion->setFocusPolicy(Qt::StrongFocus);
    m_conclusion->setStyleSheet(
        QStringLiteral("QTextEdit{border:none;background-color:rgb(255,255,255);color:black}")
        + QLatin1String(kScrollBar));

    // Stays hidden until readOwnRole finds that this user is the chairman.
    m_confirmBtn->hide();
    connect(m_cancelBtn, &TLButton::clicked, this, &SummaryWidget::OnBtnCancelClicked);
    connect(m_editBtn, &TLButton::clicked, this, &SummaryWidget::OnBtnEditAndCommitClicked);
    connect(m_confirmBtn, &TLButton::clicked, this, &SummaryWidget::OnBtnConfirmSummaryClicked);
    // The requests are fired without waiting; these connections are the only way their answers
    // reach the dialog.
    WebApiClient* api = MeetingWebApi::instance();
    connect(api, &WebApiClient::updateMeetingConclusionResult, this, &SummaryWidget::OnUpdateSummaryResult);
    connect(api, &WebApiClient::getMeetingConclusionResult, this, &SummaryWidget::OnGetSummaryResult);
    connect(api, &WebApiClient::getInviteUsersResult, this, &SummaryWidget::OnInviteUsersResult);
}

// ---------------------------------------------------------------------------
// Showing and the meeting's data

void SummaryWidget::readOwnRole()
{
    // Without a user object the role read last is kept.
    if (SharedRef<CUser> self = getSelfUser())
        m_ownRole = self->GetRole();
    m_confirmBtn->setVisible(m_ownRole == UserRole::Chairman);
}

void SummaryWidget::showEvent(QShowEvent* event)
{
    GeneralDialog::showEvent(event);
    m_conclusion->setReadOnly(!m_editing);
    readOwnRole();
    // The role decides between two and three buttons, so the row is laid out again although the
    // size has not changed. The null event tells resizeEvent to skip the base class.
    resizeEvent(nullptr);
    requestConclusion();
}

void SummaryWidget::OnChairManChange(int, int)
{
    readOwnRole();
    resizeEvent(nullptr);
}

void SummaryWidget::requestConclusion()
{
    // The request is itself a signal of the web client; the text arrives later in
    // OnGetSummaryResult.
    emit MeetingWebApi::instance()->getMeetingConclusion();
}

void SummaryWidget::OnConnect(QString strResult, int)
{
    // Other connection results leave the values as they are.
    if (strResult != QLatin1String("NetConnection.Connect.Success"))
        return;
    m_values[0]->setText(getMeetingName());
    // An end time of 0 gives no range to print, so a fixed text takes its place.
    m_values[1]->setText(getEndTime() == 0 ? LngTexts::lng_summary_period
                                           : getNewStartTime() + QLatin1Char('~') + getNewEndTime());
    m_values[2]->setText(getFirstName());
    requestConclusion();
}

void SummaryWidget::OnGetSummaryResult(int result, int approval, QString conclusion)
{
    // A failed request leaves both the text and the confirmed state as they were.
    if (result != 0)
        return;
    // Confirmed is final: a later answer never takes it back.
    if (approval == 1)
        m_confirmed = true;
    m_conclusion->setPlainText(conclusion);
}

void SummaryWidget::OnInviteUsersResult(QByteArray resInfo)
{
    if (resInfo.isNull())
        return;
    // Only an answer that is not a JSON object keeps the invitees already
    // shown; a missing "result" reads as 0, as in every web API answer.
    QVariantMap answer;
    if (!JsonReply::parseObject(resInfo, &answer))
        return;
    if (JsonReply::toInt(answer.value(QStringLiteral("result"))) != 0)
        return;
    QString text;
    // An answer without this list yields an empty one, which clears the invitees shown.
    const QVariantList invitees = answer.value(QStringLiteral("meetinguser")).toList();
    for (const QVariant& invitee : invitees)
        text += JsonReply::toText(invitee.toMap().value(QStringLiteral("firstname"))) + QStringLiteral("、");
    // Each name is followed by a separator, so the last one is cut off: "A、B、" becomes "A、B". An
    // empty list has none, hence the test.
    if (text.endsWith(QStringLiteral("、")))
        text.chop(1);
    // The whole list is kept because the label may hold only a shortened text; resizeEvent
    // shortens it anew from here for the current width.
    m_participants = text;
    QLabel* value = m_values[3];
    value->setText(value->fontMetrics().elidedText(text, Qt::ElideRight, value->width()));
    value->setToolTip(text.toHtmlEscaped());
}

// A uid of 0 must not match, since m_editorId is 0 while nobody holds the lock.
void SummaryWidget::OnUserOut(int uid)
{
    // The lock of an attendee who left is ignored from then on.
    if (uid != 0 && uid == m_editorId) {
        m_otherEditing = false;
        m_editorId = 0;
    }
}

// ---------------------------------------------------------------------------
// The edit lock

void SummaryWidget::sendFeedBack(int status, int userId)
{
    // The status tells the clients what happened: 0 releases the lock, 1 asks for it, 2 announces
    // the confirmation. Without a session nothing is sent and the caller is not told.
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    TLVariant body(TLVariantType_Object);
    body["status"] = status;
    session->PubRoomMsg(RoomMsg::FeedBack, -1, userId, RoomMsg::FeedBack, "", &body);
}

// Called only from OnFeedBack, once the own request has come back and won; the Edit button never
// calls it directly.
void SummaryWidget::startEditing()
{
    m_editing = true;
    m_editBtn->setText(LngTexts::lng_summary_commit);
    m_conclusion->setReadOnly(false);
    QTextCursor cursor = m_conclusion->textCursor();
    // Goes to the end of the paragraph the cursor is in, which in a text of several paragraphs
    // need not be the end of the text.
    cursor.movePosition(QTextCursor::EndOfBlock);
    m_conclusion->setTextCursor(cursor);
    m_conclusion->setFocus();
}

// Changes this client's state only and sends nothing; the release for the others goes out
// separately through sendFeedBack(0, 0). Clearing m_requested as well ends the request that led to
// the editing.
void SummaryWidget::leaveEditing()
{
    m_editing = false;
    m_editBtn->setText(LngTexts::lng_summary_edit);
    m_conclusion->setReadOnly(true);
    m_requested = false;
}

bool SummaryWidget::tip(const QString& text)
{
    auto* box = new QMessageBoxEx(this, LngTexts::lng_ixomeeting_msgbox_surebtn,
                                  LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    box->setBoxSize(300, 180);
    box->setTitleBackground(Qt::white);
    box->setText(text);
    box->setModal(true);
    box->hideCancelButton();
    // exec() runs its own event loop, so room messages and web answers may be handled, and the
    // flags changed, before it returns. State that must hold meanwhile has to be set before
    // calling tip.
    const bool sure = box->exec() == 1;
    box->deleteLater();
    return sure;
}

void SummaryWidget::tipAndHide(const QString& text)
{
    // The dialog stays open when the tip is closed in another way than with its sure button.
    if (tip(text))
        hide();
}

// One button with two meanings, chosen by m_editing: it commits while editing and asks for the
// lock otherwise. A confirmed conclusion blocks both.
void SummaryWidget::OnBtnEditAndCommitClicked(bool)
{
    if (m_editing) {
        if (m_confirmed) {
            // Final: the text on the server stays the confirmed one.
            leaveEditing();
            sendFeedBack(0, 0);
            tipAndHide(LngTexts::lng_summary_confirmed_tip);
            return;
        }
        const QString text = m_conclusion->toPlainText().trimmed();
        // A blank text is not sent, so the server keeps its former conclusion, yet the editing
        // ends and the lock is released all the same. The 0 marks a plain commit; a confirmation
        // sends 1.
        if (!text.isEmpty())
            emit MeetingWebApi::instance()->updateMeetingConclusion(text, 0);
        leaveEditing();
        sendFeedBack(0, 0);
        return;
    }
    if (m_confirmed) {
        tipAndHide(LngTexts::lng_summary_confirmed_tip);
        return;
    }
    if (m_otherEditing) {
        tipAndHide(LngTexts::lng_summary_editing_tip);
        return;
    }
    // Editing does not start here. Two attendees may press at the same moment, and only the order
    // in which the room delivers their requests settles who goes first.
    sendFeedBack(1, getMyUserId());
    m_requested = true;
}

void SummaryWidget::OnBtnConfirmSummaryClicked(bool)
{
    if (m_confirmed) {
        hide();
        return;
    }
    if (m_otherEditing)
        tipAndHide(LngTexts::lng_summary_confirm_wait_tip);
    if (m_editing)
        leaveEditing();
    // The web answer carries a result code only, so this flag is what lets OnUpdateSummaryResult
    // tell a confirmation from a commit.
    m_confirmPending = true;
    emit MeetingWebApi::instance()->updateMeetingConclusion(m_conclusion->toPlainText().trimmed(), 1);
}

// Applies the lock messages in the order they arrive. Say user 9 has asked for the lock but the
// request of user 7 is delivered first: client 9 stores 7 as editor and shows the tip. When its
// own request follows, it finds 7 as the holder, puts 7 back, sets m_otherEditing and drops its
// request.
void SummaryWidget::OnFeedBack(int status, int uid)
{
    const int self = getMyUserId();
    switch (status) {
    case 0:
        m_editorId = 0;
        if (uid != self)
            m_otherEditing = false;
        break;
    case 1: {
        // Read before m_editorId is overwritten, since the branch below needs to know who held the
        // lock until now.
        const int holder = m_editorId;
        m_editorId = uid;
        if (uid == self) {
            // Every client sees the requests in the room's order: the first
            // one holds the lock, a later one does not take it too.
            if (holder != 0 && holder != self) {
                m_editorId = holder;
                m_otherEditing = true;
                m_requested = false;
                return;
            }
            // The conclusion may have been confirmed between the request and its return.
            if (m_confirmed) {
                m_requested = false;
                tipAndHide(LngTexts::lng_summary_confirmed_tip);
                return;
            }
            startEditing();
        } else if (m_requested) {
            // m_otherEditing is not set here; the own request, when it arrives, finds the holder
            // just stored and sets it.
            tipAndHide(LngTexts::lng_summary_editing_tip);
        } else {
            m_otherEditing = true;
        }
        break;
    }
    case 2:
        // Final on every client: nobody edits any more, and the text is the
        // server's, not what an editor here still had.
        m_confirmed = true;
        m_editorId = 0;
        m_otherEditing = false;
        if (m_editing || m_requested)
            leaveEditing();
        requestConclusion();
        break;
    default:
        break;
    }
}

// Typed text that was not committed is not sent; the next showEvent fetches the server's text and
// replaces it.
void SummaryWidget::OnBtnCancelClicked(bool)
{
    if (m_editing)
        sendFeedBack(0, 0);
    leaveEditing();
    hide();
}

void SummaryWidget::OnUpdateSummaryResult(int iResult)
{
    // Taken and cleared before the result is looked at. Left set after a failure, it would make
    // the next successful commit announce a confirmation.
    const bool confirming = m_confirmPending;
    m_confirmPending = false;
    if (iResult != 0) {
        tipAndHide(LngTexts::lng_summary_commitfailed_tip);
        return;
    }
    if (confirming)
        sendFeedBack(2, 0);
    hide();
}

// ---------------------------------------------------------------------------
// Look

int SummaryWidget::buttonCount() const
{
    // Must agree with the visibility set in readOwnRole; both follow m_ownRole, and the first two
    // buttons are there for every role.
    return m_ownRole == UserRole::Chairman ? 3 : 2;
}

// Places everything by hand from the window size, the shadow margin and the widest caption. A null
// event, as sent from showEvent and OnChairManChange, means a new layout at the same size.
void SummaryWidget::resizeEvent(QResizeEvent* event)
{
    if (event)
        GeneralDialog::resizeEvent(event);
    const int M = shadowMargin();
    const int W = width();
    const int H = height();
    m_title->setGeometry(M + scaledPixels(60), M, W - 2 * M - scaledPixels(120), scaledPixels(55));
    // Seventy pixels hold the Chinese captions; other languages need more.
    // The captions' size comes from their style sheet, which only polishing
    // applies: measured before, the text is wider than its room.
    int captionWidth = scaledPixels(70);
    for (QLabel* caption : {m_captions[0], m_captions[1], m_captions[2], m_captions[3], m_tips}) {
        caption->ensurePolished();
        // The widest caption sets the column for all rows. At a scale of 1, a text of 95 pixels
        // needs 95 + 12 = 107, more than the 70 to start from, and the value column moves right
        // accordingly.
        captionWidth = std::max(captionWidth, caption->fontMetrics().horizontalAdvance(caption->text()) + scaledPixels(12));
    }
    const int valueLeft = M + captionWidth + scaledPixels(60);
    const int valueRight = W - 1 - scaledPixels(60) - M;
    int y = M + scaledPixels(55) + scaledPixels(20) + 1;
    for (int i = 0; i < 4; ++i) {
        m_captions[i]->setGeometry(M + scaledPixels(60), y, captionWidth, scaledPixels(20));
        m_values[i]->setGeometry(valueLeft, y, valueRight - valueLeft + 1, scaledPixels(20));
        y += scaledPixels(40);
    }
    m_tips->setGeometry(M + scaledPixels(60), y, captionWidth, scaledPixels(20));
    const int conclusionBottom = H - 1 - scaledPixels(55) - scaledPixels(10) - M;
    m_conclusion->setGeometry(valueLeft, y, valueRight - valueLeft + 1, conclusionBottom - y + 1);
    const int n = buttonCount();
    // One pixel is left free between neighbours for the line drawn in paintEvent. With W = 600, M
    // = 10 and three buttons, each is (600 - 20 - 2) / 3 = 192 wide and they start at 10, 203 and
    // 396; the division's remainder stays free at the right.
    const int buttonWidth = (W - 2 * M - (n - 1)) / n;
    const int buttonTop = H - M - scaledPixels(55) + 1;
    TLButton* buttons[3] = {m_cancelBtn, m_editBtn, m_confirmBtn};
    // The buttons end on the body's last row (H - 1 - M), inside the outline.
    for (int i = 0; i < n; ++i)
        buttons[i]->setGeometry(M + i * (buttonWidth + 1), buttonTop, buttonWidth, H - M - buttonTop);
    QLabel* participants = m_values[3];
    // Shortened from the full list and not from the label's text, so that names come back when
    // there is more room.
    participants->setText(participants->fontMetrics().elidedText(m_participants, Qt::ElideRight,
                                                                  participants->width()));
}

void SummaryWidget::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(224, 232, 240));
    const int M = shadowMargin();
    const int W = width();
    const int H = height();
    const int underTitle = M + scaledPixels(55);
    painter.drawLine(M, underTitle, W - 1 - M, underTitle);
    // The row directly above the buttons, which resizeEvent starts one pixel lower.
    const int aboveButtons = H - scaledPixels(55) - M;
    painter.drawLine(M, aboveButtons, W - 1 - M, aboveButtons);
    const TLButton* buttons[3] = {m_cancelBtn, m_editBtn, m_confirmBtn};
    for (int i = 0; i + 1 < buttonCount(); ++i) {
        // QRect::right() is the last column inside the button, so one more is the free column: a
        // button at 10 with width 192 ends at 201 and the line is drawn at 202. The loop stops
        // before the last button, which has no neighbour.
        const int gap = buttons[i]->geometry().right() + 1;
        painter.drawLine(gap, buttons[i]->y(), gap, H - 1 - M);
    }
}
