/*
 * Runs three radio buttons as an exclusive choice and lets the confirm button end the modal loop
 * only once one of them is checked. Clicks on the radios go through keepOnlyChecked, while a
 * confirmation without a choice reveals the hint. Both paths call resizeEvent directly, since
 * showing or hiding the hint moves the buttons without changing the window's size.
 */
#include "ExitMsgBox.h"

#include "gui/UiUtilities.h"
#include "gui/LngTexts.h"

ExitMsgBox::ExitMsgBox(QWidget*)
    : QMessageBoxEx(nullptr, LngTexts::lng_ixomeeting_msgbox_surebtn,
                    LngTexts::lng_ixomeeting_msgbox_canncelbtn),
      m_solved(this, LngTexts::lng_ixomeeting_msgbox_solved),
      m_unsolved(this, LngTexts::lng_ixomeeting_msgbox_unsolved),
      m_other(this, LngTexts::lng_ixomeeting_msgbox_other),
      m_hint(LngTexts::lng_ixomeeting_msgbox_sol_unckTip, this,
             TLLabelStyle(Qt::red, Qt::red, Qt::gray, TLFontStyle(12), Qt::transparent))
{
    for (TLRadioButton* radio : {&m_solved, &m_unsolved, &m_other}) {
        radio->setCheckable(true);
        Utilities::ScaleButton(radio);
    }
    // Hidden explicitly, or it would appear together with the box; isHidden() then tells the
    // layout whether the hint needs a row.
    m_hint.hide();
    connect(&m_solved, &TLButton::clicked, this, &ExitMsgBox::onSolvedButtonClicked);
    connect(&m_unsolved, &TLButton::clicked, this, &ExitMsgBox::onUnsolvedButtonClicked);
    connect(&m_other, &TLButton::clicked, this, &ExitMsgBox::onOtherButtonClicked);
}

int ExitMsgBox::exitReason() const
{
    if (m_solved.isChecked())
        return 1;
    if (m_unsolved.isChecked())
        return 2;
    return 3;
}

void ExitMsgBox::onSolvedButtonClicked()
{
    keepOnlyChecked(&m_solved);
}

void ExitMsgBox::onUnsolvedButtonClicked()
{
    keepOnlyChecked(&m_unsolved);
}

void ExitMsgBox::onOtherButtonClicked()
{
    keepOnlyChecked(&m_other);
}

void ExitMsgBox::keepOnlyChecked(TLRadioButton* chosen)
{
    // Only clears the other two; the chosen button's own check comes from the click that led here.
    // setChecked does not emit clicked, so this cannot call itself again.
    for (TLRadioButton* radio : {&m_solved, &m_unsolved, &m_other}) {
        if (radio != chosen)
            radio->setChecked(false);
    }
    if (!m_hint.isHidden()) {
        m_hint.hide();
        resizeEvent(nullptr);
    }
}

void ExitMsgBox::onClickSure(bool)
{
    if (m_solved.isChecked() || m_unsolved.isChecked() || m_other.isChecked()) {
        close();
        // The code 1 only says that the box was confirmed; the chosen reason is read through
        // exitReason().
        exitLoop(1);
        return;
    }
    m_hint.show();
    resizeEvent(nullptr);
}

void ExitMsgBox::resizeEvent(QResizeEvent* event)
{
    QMessageBoxEx::resizeEvent(event);
    const int m = shadowMargin();
    const int w = width();
    const int top = titleHeight() + m;
    const int labelWidth = w - 2 * m - 20;
    // With the title bar shown, only the text and the two buttons are placed, and nothing is if
    // both buttons are hidden.
    if (!isTitleBarHidden()) {
        if (m_sureButton.isHidden() && m_cancelButton.isHidden())
            return;
        m_label.setGeometry(m + 10, top + 10, labelWidth, m_lineHeight);
        const int y = top + m_lineHeight + 20;
        m_sureButton.setGeometry((w - 20) / 2 - 70, y, 70, 25);
        m_cancelButton.setGeometry((w + 20) / 2, y, 70, 25);
        return;
    }
    m_label.setGeometry(m + 10, top, labelWidth, m_lineHeight);
    const int radioTop = top + m_lineHeight + 10;
    // Three radios of 80 make a row of 240: at w = 400 they start at 80, 160 and 240.
    const int radioLeft = (w - 240) / 2;
    m_solved.setGeometry(radioLeft, radioTop, 80, 25);
    m_unsolved.setGeometry(radioLeft + 80, radioTop, 80, 25);
    m_other.setGeometry(radioLeft + 160, radioTop, 80, 25);
    int buttonTop = radioTop + 35;
    if (!m_hint.isHidden()) {
        const int hintTop = radioTop + 30;
        m_hint.setGeometry(radioLeft, hintTop, labelWidth, m_lineHeight);
        // The hint pushes the buttons down: with m_lineHeight = 20 they start 60 below radioTop
        // instead of 35.
        buttonTop = hintTop + m_lineHeight + 10;
    }
    m_sureButton.setGeometry((w - 20) / 2 - 70, buttonTop, 70, 25);
    m_cancelButton.setGeometry((w + 20) / 2, buttonTop, 70, 25);
}
