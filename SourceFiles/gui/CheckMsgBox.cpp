/*
 * Lays out the text, the optional check box and the button row as one vertically centred block
 * while the title bar is hidden; otherwise the base class's layout stands.
 */
#include "CheckMsgBox.h"

#include "ScaleFactor.h"
#include "gui/LngTexts.h"

CheckMsgBox::CheckMsgBox(QWidget*)
    : QMessageBoxEx(nullptr, LngTexts::lng_ixomeeting_msgbox_surebtn,
                    LngTexts::lng_ixomeeting_msgbox_canncelbtn),
      m_checkBox(this, QStringLiteral("同时删除本地文件"))
{
}

bool CheckMsgBox::isChecked() const
{
    return m_checkBox.isChecked();
}

void CheckMsgBox::setCheckBoxVisible(bool visible)
{
    m_checkBox.setVisible(visible);
    // Kept separately because isVisible() stays false until the message box itself is shown.
    m_checkBoxVisible = visible;
    resizeEvent(nullptr);
}

void CheckMsgBox::resizeEvent(QResizeEvent* event)
{
    QMessageBoxEx::resizeEvent(event);
    if (!isTitleBarHidden())
        return;
    const int m = shadowMargin();
    const int w = width();
    const int lineHeight = scaledPixels(m_lineHeight) + scaledPixels(15);
    const int buttonHeight = scaledPixels(25);
    const int gap = scaledPixels(12);
    const int boxHeight = scaledPixels(20);
    int available = height() - 1 - buttonHeight - gap;
    if (m_checkBoxVisible)
        available -= gap + boxHeight;
    // Centres the block: if available is 90 and lineHeight 35, the label starts at (90 - 35 + 1) /
    // 2 = 28, leaving about as much below the buttons.
    const int labelTop = (available - lineHeight + 1) / 2;
    m_label.setGeometry(m + scaledPixels(10), labelTop, w - 2 * (m + scaledPixels(10)), lineHeight);
    int row = labelTop + lineHeight + gap;
    if (m_checkBoxVisible) {
        m_checkBox.setGeometry((w - scaledPixels(130)) / 2, row, scaledPixels(130), boxHeight);
        row += gap + boxHeight;
    }
    placeButtons(row, buttonHeight);
}
