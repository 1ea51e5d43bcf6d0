/*
 * Shows one address at a time as a QR code in a small frameless window. showAddresses stores the
 * list, has the server open it and shows the first entry; a left click on the code reaches
 * showNextAddress through the event filter. Both end in showCurrent, which draws the entry at
 * m_index and then moves the index on, so between calls m_index names the next entry and not the
 * visible one.
 */
#include "QRCodeWidget.h"

#include "AppAccessors.h"
#include "gui/LngTexts.h"
#include "gui/PopUpStacking.h"
#include "network/QRCodeGenerator.h"
#include "network/WebSocketManger.h"

#include <QApplication>
#include <QMouseEvent>

QRCodeWidget::QRCodeWidget()
    : QWidget(nullptr)
{
    // A tool window: transient for the meeting window, which a window
    // manager then keeps it above.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    resize(200, 200);
    setStyleSheet(QStringLiteral("background-color: rgb(47,169,226);"));
    // The layout and labels are members, destroyed before the QWidget base; they leave their
    // parent by themselves, so it does not delete them.
    setLayout(&m_layout);
    m_layout.setContentsMargins(4, 4, 4, 4);
    m_code.setMargin(10);
    m_code.setStyleSheet(QStringLiteral("background-color:white;"));
    m_tip.setTextFormat(Qt::PlainText);
    m_layout.addWidget(&m_code);
    m_layout.addWidget(&m_tip);
    // The mouse press goes to the label and not to this window, so it is caught with a filter.
    m_code.installEventFilter(this);
    m_tip.hide();
    hide();
}

void QRCodeWidget::setAnchor(QWidget* anchor)
{
    m_anchor = anchor;
}

void QRCodeWidget::placeOverAnchor()
{
    if (!m_anchor)
        return;
    PopUpStacking::makeTransientFor(this, m_anchor);
    // Showing or hiding the tip leaves a layout change pending; it is applied first so that
    // width() and height() are current for the centring.
    m_layout.activate();
    const QPoint centre = m_anchor->mapToGlobal(m_anchor->rect().center());
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}

void QRCodeWidget::showAddresses(const QStringList& addresses)
{
    if (addresses.isEmpty())
        return;
    m_index = 0;
    m_addresses = addresses;
    // Opened before showCurrent, which asks the server whether it is serving the address.
    if (WebSocketManger* server = getWebSocketManager())
        server->openAddresses(addresses);
    showCurrent(false);
}

void QRCodeWidget::showNextAddress()
{
    if (m_addresses.isEmpty())
        return;
    // With two addresses, the first show leaves m_index at 1, a click shows entry 1 and leaves 2,
    // and the next click wraps to 0.
    if (m_index >= m_addresses.size())
        m_index = 0;
    showCurrent(true);
}

void QRCodeWidget::showCurrent(bool alwaysTip)
{
    const QString address = m_addresses.at(m_index);
    WebSocketManger* server = getWebSocketManager();
    m_text = server ? server->pageAddress(address) : WebSocketManger::pageAddress(address, 8116, 8118, QString());
    QPixmap picture;
    bool shown = false;
    if (server && !server->isServing(address)) {
        // A code would lead to a port where nothing of ours answers.
        m_text.clear();
        m_code.setTextFormat(Qt::PlainText);
        m_code.setWordWrap(true);
        m_code.setText(LngTexts::lng_moderatorctl_remoteunavailable);
        shown = true;
    } else if (QRCodeGenerator::GeneratePixmapFromText(m_text, picture, kCodeSize, kCodeSize)) {
        m_code.setPixmap(picture);
        shown = true;
    }
    // A lone address gets no tip at first, as there is nothing to switch to; after a click it is
    // shown in any case.
    if (!alwaysTip && m_addresses.size() < 2) {
        m_tip.hide();
    } else {
        m_tip.setText(QStringLiteral("ip:") + address + QString::fromUtf8(" \xE7\x82\xB9\xE5\x87\xBB\xE4\xB8\x8A\xE6\x96\xB9\xE5\x88\x87\xE6\x8D\xA2"));
        m_tip.show();
    }
    if (shown) {
        placeOverAnchor();
        show();
        raise();
        // Active from the start, so that a click elsewhere takes the
        // activation away and hides it; a tool window is not always
        // activated by the window manager on its own.
        activateWindow();
    }
    // Moves on even when no code could be made, so that the next click tries another address.
    ++m_index;
}

bool QRCodeWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() != this)
        hide();
    return QWidget::event(event);
}

bool QRCodeWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_code && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showNextAddress();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
