#pragma once

#include "GeneralDialog.h"

#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"

// The program's message box: always on top, with a drop shadow, a centred
// text and a sure and a cancel button. exec() returns 1 for sure and 0 for
// every other way out (cancel, close button, window closed).
// Size the box before setting its text: the text is wrapped to that width.
class QMessageBoxEx : public GeneralDialog
{
    Q_OBJECT

public:
    QMessageBoxEx(QWidget* parent, const QString& sureText, const QString& cancelText);

    // Wraps text wider than the box: between words where the line holds a
    // blank, else (Chinese, or one word wider than the line) by inserting a
    // blank; grows the box once when the lines do not fit.
    void setText(const QString& text);
    QString text() const;
    // In unscaled pixels; a zero width means 200, a zero height 161.
    void setBoxSize(int width, int height);
    void hideCancelButton();
    void setButtonsVisible(bool visible);

public slots:
    virtual void onClickSure(bool checked);
    void onClickCannel(bool checked);
    void clickClose(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The sure and cancel buttons side by side at y, or the sure button
    // centred when the cancel button is hidden.
    void placeButtons(int y, int height);

    int m_lineHeight = 20;
    TLLabel m_label;
    QString m_text;
    TLButton m_sureButton;
    TLButton m_cancelButton;
};
