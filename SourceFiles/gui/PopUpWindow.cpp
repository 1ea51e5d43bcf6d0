#include "PopUpWindow.h"

#include <QMap>

namespace {

using Registry = QMap<QWidget*, PopUpWindow*>;

Registry& registry()
{
    static Registry windows;
    return windows;
}

} // namespace

PopUpWindow::PopUpWindow(const QString& title, bool shadow)
    : GeneralDialog(title, TLWidgetStyle(), shadow, nullptr), m_hintLabel(this)
{
    m_hintLabel.hide();
    createCloseButton(QStringLiteral("#title_close-0"), QStringLiteral("#title_close-2"));
}

PopUpWindow::~PopUpWindow()
{
    // An entry left behind would hand a dead window to the next popUp.
    Registry& windows = registry();
    for (auto it = windows.begin(); it != windows.end();) {
        if (it.value() == this)
            it = windows.erase(it);
        else
            ++it;
    }
}

PopUpWindow* PopUpWindow::popUp(QWidget* content, const QString& title, bool shadow, Qt::WindowFlags flags)
{
    PopUpWindow* window = windowFor(content, title, shadow, flags);
    window->setContentWidget(content);
    return window;
}

PopUpWindow* PopUpWindow::windowFor(QWidget* content, const QString& title, bool shadow, Qt::WindowFlags flags)
{
    PopUpWindow* window = registry().value(content);
    if (!window)
        window = new PopUpWindow(title, shadow);
    // Before the content moves in: other flags give the window a new native
    // window, and the X server destroys the old one's children with it, the
    // content's native windows (video tiles) that Qt and the engine go on
    // drawing into.
    const Qt::WindowFlags wanted = window->windowFlags() | flags;
    if (wanted != window->windowFlags())
        window->setWindowFlags(wanted);
    registry().insert(content, window);
    return window;
}

PopUpWindow* PopUpWindow::findFor(QWidget* content)
{
    return registry().value(content);
}

void PopUpWindow::destroyFor(QWidget* content)
{
    if (!registry().contains(content))
        return;
    delete registry().take(content);
}

void PopUpWindow::destroyAll()
{
    const QList<PopUpWindow*> windows = registry().values();
    registry().clear();
    qDeleteAll(windows);
}

void PopUpWindow::setContentWidget(QWidget* content)
{
    m_content = content;
    if (content) {
        content->setParent(this);
        content->show();
    }
    resizeEvent(nullptr);
}

void PopUpWindow::setHintText(const QString& text, const QColor& color)
{
    QPalette pal = m_hintLabel.palette();
    pal.setColor(QPalette::All, QPalette::WindowText, color);
    m_hintLabel.setPalette(pal);
    m_hintText = text;
    m_hintLabel.setText(text);
    m_hintLabel.show();
    resizeEvent(nullptr);
}

void PopUpWindow::clearHintText()
{
    m_hintText.clear();
    m_hintLabel.setText(m_hintText);
    m_hintLabel.hide();
    resizeEvent(nullptr);
}

void PopUpWindow::resizeEvent(QResizeEvent* event)
{
    GeneralDialog::resizeEvent(event);
    // The owner may have taken its widget back.
    if (!m_content || m_content->parentWidget() != this)
        return;
    const int m = shadowMargin();
    const int t = titleHeight();
    const int w = width();
    const int h = height();
    if (m_hintText.isEmpty()) {
        m_content->setGeometry(m, m + t, w - 2 * m, h - 2 * m - t);
        return;
    }
    m_content->setGeometry(m, m + t, w - 2 * m, h - 2 * m - t - 20);
    m_hintLabel.setGeometry(m + 5, m + t + m_content->height(), w - 2 * m, 20);
}
