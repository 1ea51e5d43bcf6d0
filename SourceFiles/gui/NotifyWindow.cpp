/*
 * Lays out and paints a small notice with a message label and a cancel button. Progress and result
 * texts all go to the same label, so the latest replaces the one before. Only the passing messages
 * start the single-shot timer. The button's width is measured once in the constructor and used at
 * every resize.
 */
#include "NotifyWindow.h"

#include "LngTexts.h"
#include "QMessageBoxEx.h"
#include "ScaleFactor.h"
#include "tlui/stylelookup.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace {

const int kMessageMs = 3000;

} // namespace

NotifyWindow::NotifyWindow(int id, const QString& name)
    : GeneralDialog(name, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent), true, nullptr),
      m_id(id),
      m_name(name),
      m_message(LngTexts::lng_ixomeeting_initdocprogress, this, labelStyle("#general.label")),
      m_cancel(this),
      m_timer(new QTimer(this))
{
    m_message.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet("QWidget{border-radius:10px;background-color:rgb(69,100,135);"
                  "color:rgb(255,255,255);}");
    m_cancel.setStyleSheet("QPushButton{border-radius:0px;font-weight: bold;color:rgb(255, 255, "
                           "255);background-color:rgb(69,100,135);}                            "
                           "QPushButton::hover{                             "
                           "background-color:rgb(113,147,187);}");
    m_cancel.setFocusPolicy(Qt::NoFocus);
    m_cancel.setText(LngTexts::lng_ixomeeting_cancel);

    const QFontMetrics fm{QFont()};
    // Only the title is shortened, to 280 pixels with the cut in the middle; m_name keeps the
    // whole name for the cancel question.
    setTitle(fm.elidedText(name, Qt::ElideMiddle, 280));
    // Measured here only: a text set later through cancelButton() does not change the button's
    // width.
    m_cancelTextWidth = fm.horizontalAdvance(m_cancel.text());
    setTitleFontSize(static_cast<int>(16 * scaleFactor));

    // The slots are overloaded, so qOverload has to pick the one taking a bool.
    connect(this, qOverload<bool>(&GeneralDialog::close), this,
            qOverload<bool>(&NotifyWindow::closeClicked));
    connect(&m_cancel, &QPushButton::clicked, this, qOverload<bool>(&NotifyWindow::cannelClicked));
    connect(m_timer, &QTimer::timeout, this, &NotifyWindow::onTimeOut);
    m_timer->setSingleShot(true);
}

NotifyWindow::~NotifyWindow()
{
    // Deleting a child takes it off its parent's list, so QObject does not delete the timer again.
    delete m_timer;
}

void NotifyWindow::setText(const QString& text)
{
    m_message.setText(text);
}

QString NotifyWindow::text() const
{
    return m_message.text();
}

void NotifyWindow::setProgress(int percent)
{
    // Only exactly 100 gives the finished text; any other number is put into the progress text as
    // it is.
    if (percent == 100) {
        m_message.setText(LngTexts::lng_ixomeeting_upload);
        return;
    }
    // A local copy, since replace changes the string in place and the language text must keep its
    // %1 for the next call.
    QString text = LngTexts::lng_ixomeeting_docprogress;
    m_message.setText(text.replace("%1", QString::number(percent)));
}

void NotifyWindow::showChanged()
{
    showForAWhile(LngTexts::lng_ixomeeting_changed);
}

void NotifyWindow::showSendFailed()
{
    showForAWhile(LngTexts::lng_ixomeeting_senddoc_failed);
}

void NotifyWindow::showForAWhile(const QString& message)
{
    m_message.setText(message);
    // Starting a running timer restarts it, so a second message gets its full three seconds.
    m_timer->start(kMessageMs);
}

QPushButton& NotifyWindow::cancelButton()
{
    return m_cancel;
}

TLLabel& NotifyWindow::messageLabel()
{
    return m_message;
}

QTimer* NotifyWindow::timer() const
{
    return m_timer;
}

// Nothing in the client acts on these yet: no window creates a transfer
// notice, so closing, timing out and confirming the cancel have no effect.
void NotifyWindow::closeClicked(bool)
{
}

void NotifyWindow::closeClicked()
{
}

void NotifyWindow::onTimeOut()
{
}

void NotifyWindow::cannelClicked(bool)
{
    QMessageBoxEx box(nullptr, LngTexts::lng_ixomeeting_msgbox_surebtn,
                      LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    QString text = LngTexts::lng_ixomeeting_cancelinfo;
    box.setText(text.replace("%1", m_name));
    box.setTitle(LngTexts::lng_ixomeeting_cancelinfo_title);
    box.setModal(true);
    // Blocks in its own event loop until answered, so the box can live on the stack.
    box.exec();
}

void NotifyWindow::cannelClicked()
{
    cannelClicked(false);
}

void NotifyWindow::paintEvent(QPaintEvent* event)
{
    // Lets the style sheet's rounded background show under the title bar.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // Qt allows one active painter on a widget at a time, so this one ends before the base class
    // paints.
    painter.end();
    GeneralDialog::paintEvent(event);
}

void NotifyWindow::resizeEvent(QResizeEvent* event)
{
    GeneralDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int t = titleHeight();
    // With a width of 300, a height of 100, a title of 30 and a text 40 wide, the button is 40 x
    // 30 at (250, 45), ten pixels from the right edge.
    m_cancel.setGeometry(w - m_cancelTextWidth - 10, t + h / 2 - 35, m_cancelTextWidth, 30);
    m_message.setGeometry(5, t, w - 10, h - t);
}
