/*
 * Couples an embedded browser to the room's web sharing. Addresses enter from the bar or through
 * showAddress() and reach the browser by navigate(); the browser then asks onBeforeNavigate(),
 * which for the sharer updates the address field and publishes the page. Whether the local user is
 * the sharer is asked from the main window and whether they have rights from their user
 * properties, each time anew, so nothing about the role is cached here. The browser is created
 * lazily, and code that must not create it tests m_browser directly.
 */
#include "ShareWebWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MeetingRules.h"
#include "platform/WebBrowser.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tllineedit.h"

#include <QCursor>

namespace {

// The checked states reuse the normal and hover pictures, and the last two states show the normal
// one, so a disabled bar looks unchanged apart from the Go button.
TLButtonStyle pictureButton(const char* normalName, const char* hoverName)
{
    const QPixmap normal = themePixmap(QString::fromLatin1(normalName));
    const QPixmap hover = themePixmap(QString::fromLatin1(hoverName));
    TLButtonStyle style;
    style.images = TLStatePixmaps(normal, hover, normal, hover, normal, normal);
    style.font.fontsize = 12;
    return style;
}

TLButtonStyle goButtonStyle()
{
    const QColor accent(42, 178, 241);
    const QColor pressed(9, 159, 229);
    return TLButtonStyle(TLStateColors(accent, pressed, pressed, pressed, QColor(80, 87, 102)),
                         TLStateColors(Qt::white, Qt::white, Qt::white, Qt::white, Qt::white), TLFontStyle(13, true));
}

// Being in control or being chairman is enough; a missing own user has no rights.
bool hasRights(const SharedRef<CUser>& self)
{
    return self && (getControlStatus(self) == ControlStatus::InControl || isChairman(self));
}

bool isWebSharer()
{
    IxoMeeting* window = getMainWindow();
    return window && window->isOwnWebShare();
}

} // namespace

ShareWebWidget::ShareWebWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(47, 54, 67)))
    , m_back(new TLButton(this, pictureButton("#shareweb_back_default", "#shareweb_back_hover")))
    , m_forward(new TLButton(this, pictureButton("#shareweb_forward_default", "#shareweb_forward_hover")))
    , m_refresh(new TLButton(this, pictureButton("#shareweb_refresh_default", "#shareweb_refresh_hover")))
    , m_address(new TLLineEdit(this, lineEditStyle(QStringLiteral("#sharewebwidget.lineedit"))))
    , m_go(new TLButton(this, goButtonStyle(), QStringLiteral("Go")))
{
    m_back->setToolTip(LngTexts::lng_shareweb_back);
    m_forward->setToolTip(LngTexts::lng_shareweb_forward);
    m_refresh->setToolTip(LngTexts::lng_shareweb_refresh);
    m_address->setFocusPolicy(Qt::StrongFocus);
    connect(m_address, &QLineEdit::selectionChanged, this, &ShareWebWidget::onSelected);
    connect(m_address, &QLineEdit::returnPressed, this, &ShareWebWidget::onDownLoadWeb);
    connect(m_go, &TLButton::clicked, this, &ShareWebWidget::onBtnGoDownLoadWeb);
    connect(m_refresh, &TLButton::clicked, this, &ShareWebWidget::onRefreshWeb);
    connect(m_back, &TLButton::clicked, this, &ShareWebWidget::onBackClick);
    connect(m_forward, &TLButton::clicked, this, &ShareWebWidget::onForwardClick);
}

WebBrowser* ShareWebWidget::browser()
{
    // A web engine costs a good part of opening the meeting window, and most
    // meetings never share a page: it is made when first needed.
    if (m_browser)
        return m_browser;
    m_browser = new WebBrowser(this);
    m_browser->setObjectName(QStringLiteral("axWebWidget"));
    // The hooks are in place before the browser is handed out, so even its first navigation passes
    // through onBeforeNavigate().
    m_browser->setBeforeNavigate(
        [this](const QUrl& url, int flags, bool topLevel) { return onBeforeNavigate(url, flags, topLevel); });
    m_browser->setNewWindow([this](const QUrl& url, int flags) { onNewWindow(url, flags); });
    // Created after the panel may already have its size, the browser cannot rely on a coming
    // resizeEvent() for its geometry.
    placeBrowser();
    m_browser->show();
    return m_browser;
}

void ShareWebWidget::placeBrowser()
{
    // The top 30 pixels belong to the bar. QRect includes both corners, so a panel of 800 × 600
    // leaves the browser 800 × 570.
    if (m_browser)
        m_browser->setGeometry(QRect(QPoint(0, 30), QPoint(width() - 1, height() - 1)));
}

void ShareWebWidget::showEvent(QShowEvent* event)
{
    browser();
    TLWidget::showEvent(event);
}

void ShareWebWidget::navigate(const QString& address)
{
    // Script dialogs of a shared page must not stop the meeting window.
    browser()->setSilent(true);
    browser()->navigate(address);
}

void ShareWebWidget::publish(const QString& address)
{
    CMeetingSession* session = getMeetingSession();
    // Followers open what is published here, so only web pages go out; the
    // room's own check on arrival is the same.
    if (!session || !MeetingRules::isWebAddress(address))
        return;
    const int own = getMyUserId();
    // The sharer's id is appended in decimal, so user 7 gets the StartWebShare text followed by
    // "7". The byte array must outlive the call below, which receives a bare pointer into it.
    const QByteArray share = RoomMsg::StartWebShare + QByteArray::number(own);
    const QByteArray text = address.toUtf8();
    TLVariant body(TLString(text.constData(), text.size()));
    session->PubRoomMsg(RoomMsg::ShowWebPage, 0, own, RoomMsg::ShowWebPage, share.constData(), &body);
}

// Makes the address field the panel's focus proxy, so focus later given to the panel lands in the
// field.
void ShareWebWidget::onSelected()
{
    clearFocus();
    setFocusProxy(m_address);
}

void ShareWebWidget::onDownLoadWeb()
{
    if (!m_address->text().isEmpty())
        navigate(m_address->text());
}

void ShareWebWidget::onBtnGoDownLoadWeb(bool)
{
    onDownLoadWeb();
}

// For the sharer a reload also sends the address to the room again, taken from the address field;
// for others it stays local.
void ShareWebWidget::onRefreshWeb(bool)
{
    browser()->refresh();
    if (isWebSharer() && !m_address->text().isEmpty())
        publish(m_address->text());
}

void ShareWebWidget::onBackClick(bool)
{
    browser()->goBack();
}

void ShareWebWidget::onForwardClick(bool)
{
    browser()->goForward();
}

// Decides whether a navigation may go ahead. For a sharer with rights, a top-level web page is
// accepted and published in one step; losing either the share or the rights drops the user to the
// flag check at the end.
bool ShareWebWidget::onBeforeNavigate(const QUrl& url, int flags, bool topLevel)
{
    if (hasRights(getSelfUser()) && isWebSharer()) {
        // Frames inside a page load without being published; otherwise an embedded frame's address
        // would replace the page's own in the field and in the room.
        if (!topLevel) {
            browser()->setSilent(true);
            return true;
        }
        const QString address = url.toString();
        // Only web pages are shared: a local file or any other scheme stays
        // on this machine, even when its path happens to contain "http".
        if (!MeetingRules::isWebAddress(address))
            return false;
        m_address->setText(address);
        m_address->clearFocus();
        publish(address);
        return true;
    }
    // Here only the flag decides, and neither the address field nor the room is touched.
    return flags == WebBrowser::NavigateOwn || flags == WebBrowser::NavigateByPage;
}

// A new window asked for by a user with rights opens in this same view, where navigate() leads it
// past onBeforeNavigate() like other pages. Other flag values open nothing. Without rights a tip
// at the cursor explains the refusal.
void ShareWebWidget::onNewWindow(const QUrl& url, int flags)
{
    if (hasRights(getSelfUser())) {
        browser()->setSilent(true);
        if (flags == WebBrowser::NewWindowRequested)
            navigate(url.toString());
        return;
    }
    BubbleWidget* bubble = BubbleWidget::instance();
    bubble->setText(LngTexts::lng_bottonmarea_chairmancontroltip);
    bubble->showAt(QCursor::pos() + QPoint(10, 15), 0, 10, 0);
}

void ShareWebWidget::setBarEnabled(bool enabled)
{
    for (TLButton* button : {m_back, m_forward, m_refresh, m_go})
        button->setEnabled(enabled);
    m_address->setDisabled(!enabled);
}

void ShareWebWidget::showAddress(const QString& url)
{
    // Bar and address are opposites: while someone else's page is followed the controls are
    // locked, and the empty address that ends it unlocks them.
    setBarEnabled(url.isEmpty());
    m_address->setText(url);
    if (url.isEmpty())
        reset();
    else
        navigate(url);
}

void ShareWebWidget::reset()
{
    // Uses the member, not browser(), so resetting a panel that never showed a page does not start
    // a web engine.
    if (m_browser) {
        m_browser->clear();
        m_browser->setObjectName(QStringLiteral("axWebWidget"));
        // Undoes what navigate() switched on; the next navigation makes the browser silent again.
        m_browser->setSilent(false);
    }
    m_address->clear();
}

void ShareWebWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    m_back->setGeometry(10, 0, 30, 30);
    // Each control starts 5 pixels after its neighbour's end, since −1 + 6 is added to x plus
    // width: 10 + 30 + 5 = 45 here, then 80, 115 for the address and 400 for Go.
    m_forward->setGeometry(m_back->x() + m_back->width() - 1 + 6, 0, 30, 30);
    m_refresh->setGeometry(m_forward->x() + m_forward->width() - 1 + 6, 0, 30, 30);
    m_address->setGeometry(m_refresh->x() + m_refresh->width() - 1 + 6, 5, 280, 20);
    m_go->setGeometry(m_address->x() + m_address->width() - 1 + 6, 3, 24, 24);
    placeBrowser();
}
