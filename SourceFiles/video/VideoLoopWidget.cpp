/*
 * Builds a small fixed-size window with two spin boxes and two buttons, and passes the chosen
 * values to the main window as a signal. paintEvent() draws the labels while resizeEvent() places
 * the controls, so the two must agree on positions. Hiding the window keeps the object, and with
 * it the last values in the boxes.
 */
#include "VideoLoopWidget.h"

#include <QPainter>
#include <QSpinBox>

#include "AppAccessors.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "video/SettingsLook.h"

namespace {

QString spinBoxSheet()
{
    QString sheet = QStringLiteral("QSpinBox{border:1px solid rgb(220,222,226);background-color:white;"
                                   "padding-left:10px;}"
                                   "QSpinBox::up-button,QSpinBox::down-button{background-color:white;border:none;}");
    // An arrow rule is added only when its picture has a file path, so the sheet never holds an
    // empty url().
    const QString up = SettingsLook::pictureFile(QStringLiteral("#spinbox-dropup"));
    const QString down = SettingsLook::pictureFile(QStringLiteral("#spinbox-dropdown"));
    if (!up.isEmpty())
        sheet += QStringLiteral("QSpinBox::up-arrow{image:url(%1);height:15px;}").arg(up);
    if (!down.isEmpty())
        sheet += QStringLiteral("QSpinBox::down-arrow{image:url(%1);height:15px;}").arg(down);
    return sheet;
}

QSpinBox* spinBox(QWidget* parent, int minimum, int maximum, const QString& sheet)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setSingleStep(1);
    // Starts at the lowest allowed value: 1 video and 15 seconds.
    box->setValue(minimum);
    box->setStyleSheet(sheet);
    return box;
}

} // namespace

VideoLoopWidget::VideoLoopWidget()
    : ShadowWindow(true, nullptr)
    , m_sureBtn(new TLButton(this, buttonStyle(QStringLiteral("#general.button")),
                             LngTexts::lng_ixomeeting_pushbutton_apply))
    , m_cancelBtn(new TLButton(this, buttonStyle(QStringLiteral("#cancel.button")),
                               LngTexts::lng_ixomeeting_pushbutton_cancel))
    , m_countBox(nullptr)
    , m_intervalBox(nullptr)
{
    const QString sheet = spinBoxSheet();
    // The boxes are made before the size is set because resizeEvent() uses all four controls
    // without a null check.
    m_countBox = spinBox(this, 1, 5, sheet);
    m_intervalBox = spinBox(this, 15, 60, sheet);
    setFixedSize(int(360 * scaleFactor), int(230 * scaleFactor));
    // Added to the flags the base class has set. Qt hides a visible window when its flags change,
    // so this belongs here, before the first show.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint);
    connect(m_sureBtn, &TLButton::clicked, this, &VideoLoopWidget::slot_sureVideoLoop);
    connect(m_cancelBtn, &TLButton::clicked, this, &VideoLoopWidget::slot_cannelVideoLoop);
}

void VideoLoopWidget::slot_sureVideoLoop()
{
    // The interval goes first and the count second: untouched boxes send 15, 1. Both are plain
    // ints, so a swap would still compile. Without a main window the dialog just closes.
    if (IxoMeeting* main = getMainWindow())
        emit main->signal_StartLoopVideo(m_intervalBox->value(), m_countBox->value());
    hide();
}

void VideoLoopWidget::slot_cannelVideoLoop()
{
    hide();
}

void VideoLoopWidget::paintEvent(QPaintEvent* event)
{
    ShadowWindow::paintEvent(event);
    QPainter painter(this);
    const int m = shadowMargin();
    // Painted after the base class and inside the margin, so the shadow stays visible around the
    // white area. The labels must follow, or this fill would cover them.
    painter.fillRect(rect().adjusted(m, m, -m, -m), Qt::white);
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(QColor(51, 51, 51));
    // The labels sit at fixed, unscaled positions beside the boxes that resizeEvent() puts at y 40
    // and 90; move each pair together.
    painter.drawText(QRect(50, 50, 115, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     LngTexts::lng_ixomeeting_videoloop_count);
    painter.drawText(QRect(50, 100, 100, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     LngTexts::lng_ixomeeting_videoloop_time);
}

void VideoLoopWidget::resizeEvent(QResizeEvent* event)
{
    ShadowWindow::resizeEvent(event);
    const int W = width();
    const int H = height();
    // At a window width of 360 both boxes run from x 210 to 310, which leaves 50 on the right.
    m_countBox->setGeometry(W - 150, 40, 100, 30);
    m_intervalBox->setGeometry(W - 150, 90, 100, 30);
    // The buttons stand 10 to each side of the middle: at 360 x 230 they start at x 100 and 190,
    // both at y 150.
    m_sureBtn->setGeometry(W / 2 - 80, H / 2 + 35, 70, 32);
    m_cancelBtn->setGeometry(W / 2 + 10, H / 2 + 35, 70, 32);
}
