/*
 * Keeps a single rename dialog alive for the whole process and turns its text into a nickname
 * property of the chosen user. open() creates or refills the instance without showing it, so a
 * caller may show it or call setName() and apply() directly. apply() sends the property through
 * the session, then rebuilds the avatar and tells the main window. Closing by whatever route only
 * hides the dialog, which leaves the stored pointer valid for the next open().
 */
#include "RenameDlg.h"

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"

#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "tlui/tllineedit.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <mutex>

namespace {

// Held while open() creates and fills the instance; apply() and the slots run without it.
std::mutex g_instanceLock;
RenameDlg* g_instance = nullptr;

constexpr int kTitleHeight = 30;

} // namespace

RenameDlg::RenameDlg()
    : GeneralDialog(LngTexts::lng_renamedlg_title, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent), true,
                    nullptr)
    , m_prompt(new TLLabel(LngTexts::lng_renamedlg_lab, this, scaledLabelStyle(QStringLiteral("#general.label"))))
    , m_nameField(new TLLineEdit(this, scaledLineEditStyle(QStringLiteral("#general.lineedit"))))
    , m_okButton(new TLButton(this, scaledButtonStyle(QStringLiteral("#general.button")), LngTexts::lng_renamedlg_btnok))
    , m_cancelButton(
          new TLButton(this, scaledButtonStyle(QStringLiteral("#general.button")), LngTexts::lng_renamedlg_btncancel))
{
    setFixedSize(scaledPixels(250), scaledPixels(175));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    // Cancel is forwarded to the dialog's own close signal, so it and the title bar's close end in
    // closeClicked() alike.
    connect(m_cancelButton, &TLButton::clicked, this, qOverload<bool>(&GeneralDialog::close));
    connect(m_okButton, &TLButton::clicked, this, qOverload<bool>(&RenameDlg::okClicked));
    connect(this, qOverload<bool>(&GeneralDialog::close), this, &RenameDlg::closeClicked);
    setModal(true);
    setTitleFontSize(scaledPixels(14));
    setTitleHeight(scaledPixels(kTitleHeight));
}

RenameDlg* RenameDlg::open(int userId, const QString& currentName, int index)
{
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (!g_instance)
        g_instance = new RenameDlg();
    g_instance->m_nameField->setPlaceholderText(currentName);
    g_instance->m_nameField->setText(currentName);
    g_instance->m_userId = userId;
    g_instance->m_index = index;
    // apply() compares with this name, not with the field's earlier content: after open() with
    // "Ann", setName("Bob") is sent while "Ann" is dropped.
    g_instance->m_rememberedName = currentName;
    return g_instance;
}

RenameDlg* RenameDlg::openForSelf(const QString& currentName, int index)
{
    return open(getMyUserId(), currentName, index);
}

void RenameDlg::setName(const QString& name)
{
    m_nameField->setText(name);
}

void RenameDlg::apply()
{
    const QString text = m_nameField->text();
    if (text.isEmpty() || text == m_rememberedName)
        return;
    const QByteArray utf8 = text.toUtf8();
    TLVariant properties;
    // The length is counted in UTF-8 bytes, not characters, so a name of two Chinese characters
    // passes 6.
    properties["m_NickName"] = TLString(utf8.constData(), utf8.size());
    // Without a session nothing is sent, yet the avatar and the window are still refreshed below.
    if (CMeetingSession* session = getMeetingSession())
        session->SetUserProperty(properties, m_userId);
    makeUserAvatar(m_userId);
    SharedRef<CUser> user = getUserById(m_userId);
    if (!user)
        return;
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
    // True when somebody else is renamed; it travels with peerUpdated and also guards the
    // self-name signal.
    const bool other = m_userId != getMyUserId();
    emit window->peerUpdated(m_userId, getDefaultCameraIndex(user), other);
    // The whiteboard signs the local user's shapes with this name, so only
    // the local user's own rename may change it.
    if (!other)
        emit window->sig_selfNameChanged(text);
}

void RenameDlg::okClicked(bool)
{
    okClicked();
}

void RenameDlg::okClicked()
{
    apply();
    hide();
}

void RenameDlg::closeClicked(bool)
{
    hide();
}

// Ignoring the event keeps Qt from carrying out the close itself; the instance stays hidden and
// reusable.
void RenameDlg::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

void RenameDlg::resizeEvent(QResizeEvent* event)
{
    GeneralDialog::resizeEvent(event);
    const double s = scaleFactor;
    const int w = width();
    const int h = height();
    const int th = titleHeight();
    // At scale 1 with a 250 × 175 dialog and a 30 title, the margin is 20, the prompt starts at y
    // 50, the field at 75, and both buttons at 130, with Cancel at x 160.
    const int m = int(10 * s + 10);
    m_prompt->setGeometry(m, int(th + 10 + 10 * s), w - 2 * m, int(25 * s));
    m_nameField->setGeometry(m, int(th + 10 + 10 * s + 25 * s), w - 2 * m, int(25 * s));
    m_okButton->setGeometry(m, int(h - 10 - 35 * s), int(70 * s), int(25 * s));
    m_cancelButton->setGeometry(int(w - m - 70 * s), int(h - 10 - 35 * s), int(70 * s), int(25 * s));
}

void RenameDlg::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    const int th = titleHeight();
    // Both corner points belong to the rectangle, hence 11 rather than 10: at width 250 it covers
    // x 10 to 239 and leaves 10 pixels on either side.
    painter.fillRect(QRect(QPoint(10, th + 10), QPoint(width() - 11, height() - 11)), Qt::white);
}
