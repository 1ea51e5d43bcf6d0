/*
 * Lays out a text above one or two buttons and ends the dialog's loop with 1 or 0. setText()
 * measures the text with the label's font, wraps it, derives m_lineHeight from the number of lines
 * and may enlarge the box. resizeEvent() then places the label and the buttons from m_lineHeight,
 * so that field has to be current before any layout. The hidden title bar set in the constructor
 * selects the first of three arrangements there.
 */
#include "QMessageBoxEx.h"

#include "ScaleFactor.h"
#include "tlui/stylelookup.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

TLButtonStyle scaledButtonStyle()
{
    TLButtonStyle style;
    style.font.fontsize = scaledPixels(style.font.fontsize);
    return style;
}

TLLabelStyle scaledLabelStyle()
{
    // The leading :: picks the global function that takes a style name, not this file-local one
    // without parameters.
    return ::scaledLabelStyle(QStringLiteral("#general.label"));
}

} // namespace

QMessageBoxEx::QMessageBoxEx(QWidget* parent, const QString& sureText, const QString& cancelText)
    : GeneralDialog(QString(), TLWidgetStyle(), true, parent),
      m_label(this, labelStyle(QStringLiteral("#general.label"))),
      m_sureButton(this, TLButtonStyle(), sureText), m_cancelButton(this, TLButtonStyle(), cancelText)
{
    setTitleBarHidden(true);
    resize(scaledPixels(200), scaledPixels(161));

    m_sureButton.setButtonStyle(scaledButtonStyle());
    m_cancelButton.setButtonStyle(scaledButtonStyle());
    m_label.setLabelStyle(scaledLabelStyle());
    m_label.setAlignment(Qt::AlignCenter);
    m_label.setWordWrap(true);
    m_label.adjustSize();

    // This replaces the whole set of window flags instead of adding to it, so the frameless flag
    // has to be named here too.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setTitleFontSize(scaledPixels(20));
    setTitleHeight(scaledPixels(30));

    connect(this, qOverload<bool>(&GeneralDialog::close), this, &QMessageBoxEx::clickClose);
    connect(&m_sureButton, &TLButton::clicked, this, &QMessageBoxEx::onClickSure);
    connect(&m_cancelButton, &TLButton::clicked, this, &QMessageBoxEx::onClickCannel);
}

void QMessageBoxEx::setText(const QString& text)
{
    m_text = text;
    const QFontMetrics fm(m_label.font());
    const int m = shadowMargin();
    const int w = width();
    int lines = 1;
    // The test leaves 20 px beside the margins, the runs below 25. With w = 200 and a margin of
    // 10, text up to 160 px stays on one line, while longer text is cut into runs at 155 px.
    if (fm.horizontalAdvance(text) > w - 2 * m - 20) {
        // Blanks after each run that outgrows the line let the label's word
        // wrap break text that has none of its own (Chinese). A run holding
        // a blank ends there instead, so Latin words stay whole.
        QString wrapped;
        int runStart = 0;
        for (int j = 0; j < text.size(); ++j) {
            const QString run = text.mid(runStart, j - runStart + 1);
            // The run already includes the character that made it too wide. For "hello wor" the
            // last blank is at 5, so "hello " is emitted and "wor" is measured again as the start
            // of the next run. Without a usable blank the whole run is emitted with a blank added.
            // A blank at index 0 does not count, since cutting there would give a line with no
            // text.
            if (fm.horizontalAdvance(run) > w - 2 * m - 25) {
                const int blank = run.lastIndexOf(QLatin1Char(' '));
                if (blank > 0) {
                    wrapped += run.left(blank + 1);
                    runStart += blank + 1;
                } else {
                    wrapped += run + QLatin1Char(' ');
                    runStart = j + 1;
                }
                if (j != text.size() - 1)
                    ++lines;
            }
        }
        wrapped += text.mid(runStart);
        // text() returns this wrapped form, including the inserted blanks, and not the caller's
        // string.
        m_text = wrapped;
    }
    if (isTitleBarHidden()) {
        m_lineHeight = fm.lineSpacing() * lines;
        const int sureHeight = m_sureButton.height();
        if (m_lineHeight > height() - sureHeight - 2 * m - titleHeight() - 80) {
            // Each line beyond the fourth asks for 50 more in width, so six lines add 100; up to
            // four lines the box grows in height only.
            const int grownWidth = w + (lines > 4 ? 50 * (lines - 4) : 0);
            const int grownHeight = titleHeight() + 2 * m + 80 + m_lineHeight + sureHeight;
            setBoxSize(grownWidth, grownHeight);
        }
    }
    m_label.setText(m_text);
    // Called directly because m_lineHeight may have changed while the size did not, and a hidden
    // box gets no resize event until it is shown.
    resizeEvent(nullptr);
}

QString QMessageBoxEx::text() const
{
    return m_text;
}

void QMessageBoxEx::setBoxSize(int width, int height)
{
    if (height == 0)
        height = 161;
    if (width == 0)
        width = 200;
    resize(scaledPixels(width), scaledPixels(height));
    update();
}

void QMessageBoxEx::hideCancelButton()
{
    m_cancelButton.hide();
}

void QMessageBoxEx::setButtonsVisible(bool visible)
{
    m_sureButton.setVisible(visible);
    m_cancelButton.setVisible(visible);
}

void QMessageBoxEx::onClickSure(bool)
{
    close();
    // A close event delivered during close() runs closeEvent(), and with it exitLoop(0), before
    // this call.
    exitLoop(1);
}

void QMessageBoxEx::onClickCannel(bool)
{
    hide();
    exitLoop(0);
}

void QMessageBoxEx::clickClose(bool)
{
    close();
    exitLoop(0);
}

void QMessageBoxEx::closeEvent(QCloseEvent* event)
{
    // Closing by any means rejects.
    event->accept();
    exitLoop(0);
}

void QMessageBoxEx::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    // Both corner points belong to the rectangle: a width of 200 fills x = 10 to 189, which leaves
    // 10 px free on either side.
    painter.fillRect(QRect(QPoint(10, titleHeight() + 10), QPoint(width() - 11, height() - 11)),
                     Qt::white);
}

void QMessageBoxEx::placeButtons(int y, int height)
{
    const int w = width();
    const int buttonWidth = scaledPixels(70);
    // isHidden() is true only after an explicit hide, so the cancel button of a box not yet shown
    // still gets its place.
    if (m_cancelButton.isHidden()) {
        m_sureButton.setGeometry(w / 2 - scaledPixels(35), y, buttonWidth, height);
        return;
    }
    // At scale 1 and w = 200 the sure button spans 20 to 90 and the cancel button starts at 110,
    // so the 20 px gap is centred.
    m_sureButton.setGeometry((w - scaledPixels(20)) / 2 - buttonWidth, y, buttonWidth, height);
    m_cancelButton.setGeometry((w + scaledPixels(20)) / 2, y, buttonWidth, height);
}

void QMessageBoxEx::resizeEvent(QResizeEvent* event)
{
    GeneralDialog::resizeEvent(event);
    const int m = shadowMargin();
    const int w = width();
    const int h = height();
    const int t = titleHeight();
    if (isTitleBarHidden()) {
        const int lineHeight = scaledPixels(m_lineHeight);
        const int buttonHeight = scaledPixels(25);
        const int gap = scaledPixels(18);
        // Label, gap and buttons are centred as one block. At scale 1, h = 161 and a line height
        // of 20 give a label top of 49 and a button top of 87.
        const int labelTop = (h - buttonHeight - gap - lineHeight) / 2;
        m_label.setGeometry(m + scaledPixels(10), labelTop, w - 2 * (m + scaledPixels(10)), lineHeight);
        placeButtons(labelTop + lineHeight + gap, buttonHeight);
        return;
    }
    if (m_sureButton.isHidden() && m_cancelButton.isHidden()) {
        // Adding half the title height centres the text in the area below the title bar instead of
        // in the whole window.
        m_label.setGeometry(m, (h - m_lineHeight) / 2 + t / 2, w - 2 * m, m_lineHeight);
        return;
    }
    m_label.setGeometry(m + scaledPixels(10), m + t + scaledPixels(10), w - 2 * m - 20, m_lineHeight);
    // With a title bar both places stay reserved, also for a hidden cancel button.
    const int y = m + t + m_lineHeight + scaledPixels(20);
    const int buttonWidth = scaledPixels(70);
    m_sureButton.setGeometry((w - scaledPixels(20)) / 2 - buttonWidth, y, buttonWidth, scaledPixels(25));
    m_cancelButton.setGeometry((w + scaledPixels(20)) / 2, y, buttonWidth, scaledPixels(25));
}
