#include "RenameDlg.h"

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "UserProperties.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <mutex>

namespace {

std::mutex g_instanceLock;
RenameDlg* g_instance = nullptr;

constexpr int kTitleHeight = 30;

int scaled(double v)
{
    return int(v * scaleFactor);
}

} // namespace

RenameDlg::RenameDlg()
    : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint)
    , m_prompt(new QLabel(LngTexts::lng_renamedlg_lab, this))
    , m_nameField(new QLineEdit(this))
    , m_okButton(new QPushButton(LngTexts::lng_renamedlg_btnok, this))
    , m_cancelButton(new QPushButton(LngTexts::lng_renamedlg_btncancel, this))
{
    setWindowTitle(LngTexts::lng_renamedlg_title);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(scaled(250), scaled(175));
    connect(m_cancelButton, &QPushButton::clicked, this, &RenameDlg::close);
    connect(m_okButton, &QPushButton::clicked, this, qOverload<bool>(&RenameDlg::okClicked));
    connect(this, &RenameDlg::close, this, &RenameDlg::closeClicked);
    setModal(true);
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
    properties["m_NickName"] = TLString(utf8.constData(), utf8.size());
    if (CMeetingSession* session = getMeetingSession())
        session->SetUserProperty(properties, m_userId);
    makeUserAvatar(m_userId);
    SharedRef<CUser> user = getUserById(m_userId);
    if (!user)
        return;
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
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

void RenameDlg::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

void RenameDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const double s = scaleFactor;
    const int w = width();
    const int h = height();
    const int th = scaled(kTitleHeight);
    const int m = int(10 * s + 10);
    m_prompt->setGeometry(m, int(th + 10 + 10 * s), w - 2 * m, int(25 * s));
    m_nameField->setGeometry(m, int(th + 10 + 10 * s + 25 * s), w - 2 * m, int(25 * s));
    m_okButton->setGeometry(m, int(h - 10 - 35 * s), int(70 * s), int(25 * s));
    m_cancelButton->setGeometry(int(w - m - 70 * s), int(h - 10 - 35 * s), int(70 * s), int(25 * s));
}

void RenameDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    const int th = scaled(kTitleHeight);
    painter.fillRect(QRect(QPoint(10, th + 10), QPoint(width() - 11, height() - 11)), Qt::white);
}
