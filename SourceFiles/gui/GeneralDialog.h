#pragma once

#include "ShadowWindow.h"

#include <QColor>
#include <QEventLoop>
#include <QPoint>
#include <QString>

class TLButton;

// Frameless dialog with a painted title bar and a close button at its top
// right. It can be dragged by pressing anywhere on it, centres itself on the
// primary screen whenever it is shown (unless told to keep its place), and runs its own modal loop in exec(),
// which subclasses end with their result code.
class GeneralDialog : public ShadowWindow
{
    Q_OBJECT

public:
    GeneralDialog(const QString& title, TLWidgetStyle style, bool shadow, QWidget* parent = nullptr);
    ~GeneralDialog() override;

    using QWidget::close;

    // Shows the dialog modal and returns the code its loop was ended with.
    int exec();
    void setModal(bool on);
    // Hiding a modal dialog skips Qt's search for the window under the pointer
    // (see ModalHideGuard).
    void setVisible(bool visible) override;

    // Title bar plus its separator line: content starts this far below the margin.
    int titleHeight() const;
    bool isTitleBarHidden() const;
    void setTitle(const QString& title);
    void setTitleFontSize(int pixels);
    void setTitleColor(const QColor& color);
    void setTitleBackground(const QColor& color);
    void setTitleLineVisible(bool visible);
    void setTitleIndent(int pixels);
    void setTitleHeight(int pixels);
    // Hides or shows the title text, the separator line and the close button
    // together; the title background is painted either way.
    void setTitleBarHidden(bool hidden);
    // Off for a dialog its caller places: it is shown where it was moved to.
    void setCentredOnShow(bool centred) { m_centredOnShow = centred; }

    // Top-left position that centres a window of the size on the screen area.
    static QPoint centredPosition(const QRect& screen, const QSize& size);

signals:
    // The close button was clicked; the dialog itself stays open.
    void close(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Replaces the close button by one drawn from the two theme pictures.
    void createCloseButton(const QString& normalPicture, const QString& overPicture);
    // Ends the loop of exec() with the code.
    void exitLoop(int code);

private:
    QEventLoop m_eventLoop;
    TLButton* m_closeButton = nullptr;
    bool m_dragging = false;
    bool m_titleLineVisible = true;
    bool m_titleTextVisible = true;
    bool m_centredOnShow = true;
    int m_titleIndent = 20;
    int m_titleFontSize = 20;
    int m_titleHeight = 50;
    QPoint m_pressPosition;
    QPoint m_windowPositionAtPress;
    QPoint m_dragTarget;
    QColor m_titleColor{51, 51, 51};
    QColor m_titleBackground{244, 252, 254};
    QString m_title;
};
