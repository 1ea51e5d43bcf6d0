#pragma once

#include "GeneralDialog.h"

#include <QLabel>
#include <QPointer>

// Window that hosts one widget of another window (a detached panel), with an
// optional hint line under it. A process-wide registry keeps one window per
// hosted widget, so popping the same widget up again reuses its window.
class PopUpWindow : public GeneralDialog
{
    Q_OBJECT

public:
    PopUpWindow(const QString& title, bool shadow);
    // Also takes the window out of the registry, however it is destroyed.
    ~PopUpWindow() override;

    // Hosts content in its registered window, or in a new one made with title
    // and shadow, with flags added to the window's own. The window is not
    // shown: the caller places and shows it.
    static PopUpWindow* popUp(QWidget* content, const QString& title, bool shadow, Qt::WindowFlags flags = {});
    // The same window without the content moved in yet. Content holding
    // native windows (video tiles) makes the window's own native window the
    // moment it moves in, with the size and place the window has then: give
    // it those first, or the window manager may map it at Qt's default size.
    static PopUpWindow* windowFor(QWidget* content, const QString& title, bool shadow,
                                  Qt::WindowFlags flags = {});
    static PopUpWindow* findFor(QWidget* content);
    // Deleting the window deletes the content too while it is still hosted:
    // take it back first to keep it.
    static void destroyFor(QWidget* content);
    static void destroyAll();

    void setContentWidget(QWidget* content);
    void setHintText(const QString& text, const QColor& color);
    void clearHintText();
    QString hintText() const { return m_hintText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QString m_hintText;
    QLabel m_hintLabel;
};
