/*
 * Keeps a row of buttons, their pages and their corner widgets in step. m_buttons holds the order,
 * while the two maps are keyed by button, so inserting a tab shifts indexes without touching them.
 * Checking a button makes the group call onButtonToggled, which shows or hides the page, emits
 * currentChanged and lays out the row. Index-based methods go through tabButton, whose null result
 * turns a bad index into no action or an empty answer.
 */
#include "tltabwidget.h"

#include "tlbutton.h"
#include "tlbuttongroup.h"

#include <QPainter>

TLTabWidget::TLTabWidget(QWidget* parent, const TLTabStyle& style)
    : TLWidget(parent, style.frame), m_group(new TLButtonGroup(this)), m_style(style)
{
    m_group->setExclusive(true);
    connect(m_group, &TLButtonGroup::buttonToggled, this, &TLTabWidget::onButtonToggled);
}

TLTabWidget::~TLTabWidget()
{
    // Must run before the QWidget destructor, which would delete the pages and corner widgets
    // still parented here.
    clear();
    delete m_group;
}

// Combines one tab's icons with the colours and font shared by the row.
TLButtonStyle TLTabWidget::tabButtonStyle(const TLStatePixmaps& icons) const
{
    return TLButtonStyle(icons, m_style.bgitemcolors, m_style.textcolors, m_style.font,
                         Qt::transparent, 2, 0, Qt::transparent);
}

int TLTabWidget::addTab(QWidget* page, const TLStatePixmaps& icons, const QString& text,
                        int iconPosition)
{
    return insertButton(m_buttons.size(), page, text, icons, iconPosition);
}

int TLTabWidget::addTab(QWidget* page, const QString& text, const TLStatePixmaps& icons,
                        int iconPosition)
{
    return insertButton(m_buttons.size(), page, text, icons, iconPosition);
}

int TLTabWidget::insertTab(int index, QWidget* page, const QString& text,
                           const TLStatePixmaps& icons, int iconPosition)
{
    // Out-of-range indexes are clamped: with 3 tabs, -1 inserts at 0 and 9 appends at 3.
    return insertButton(qBound(0, index, m_buttons.size()), page, text, icons, iconPosition);
}

int TLTabWidget::insertTab(int index, QWidget* page, const TLStatePixmaps& icons,
                           const QString& text, int iconPosition)
{
    return insertTab(index, page, text, icons, iconPosition);
}

int TLTabWidget::insertButton(int index, QWidget* page, const QString& text,
                              const TLStatePixmaps& icons, int iconPosition)
{
    auto* button = new TLButton(this, tabButtonStyle(icons), text);
    button->show();
    button->setCheckable(true);
    button->setIconPosition(iconPosition);
    m_group->addButton(button);
    m_buttons.insert(index, button);
    if (page) {
        // Pages start hidden; checking the tab is what shows one.
        page->hide();
        // Adopted before the first tab is checked, so the page is never shown
        // as a window of its own on the way.
        page->setParent(this);
    }
    // Has to be stored before the toggle below, because onButtonToggled finds the page through
    // this map. A null page is stored too, for a tab without one.
    m_pages.insert(button, page);
    // The first tab becomes current by itself. In a new widget m_lastIndex is already 0, so this
    // emits no currentChanged.
    if (m_buttons.size() == 1)
        button->toggle();
    layoutTabs();
    return index;
}

void TLTabWidget::removeTab(int index)
{
    TLButton* button = tabButton(index);
    if (!button)
        return;
    m_buttons.removeAt(index);
    // The group and both maps must let go of the button before it is deleted, or they would keep a
    // dangling pointer.
    m_group->removeButton(button);
    m_pages.remove(button);
    m_corners.remove(button);
    delete button;
}

void TLTabWidget::clear()
{
    for (TLButton* button : qAsConst(m_buttons))
        m_group->removeButton(button);
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (QWidget* page : qAsConst(m_pages)) {
        if (page)
            page->setParent(parentWidget());
    }
    // No null check is needed here, since setTabCornerWidget refuses null widgets.
    for (QWidget* corner : qAsConst(m_corners))
        corner->setParent(parentWidget());
    m_pages.clear();
    m_corners.clear();
}

void TLTabWidget::setCurrentIndex(int index)
{
    TLButton* button = tabButton(index);
    if (!button)
        return;
    if (!button->isChecked()) {
        button->toggle();
        return;
    }
    // The tab is already checked, so a toggle would not select it. Replaying the handler for each
    // button instead puts page visibility right again, for example after a lent page has come
    // back.
    for (int i = 0; i < m_buttons.size(); ++i)
        onButtonToggled(m_buttons[i], i == index);
}

void TLTabWidget::setCurrentWidget(QWidget* page)
{
    if (TLButton* button = tabButton(indexOf(page)))
        button->toggle();
}

int TLTabWidget::currentIndex() const
{
    TLButton* checked = m_group->checkedButton();
    return checked ? m_buttons.indexOf(checked) : -1;
}

int TLTabWidget::count() const
{
    return m_buttons.size();
}

QWidget* TLTabWidget::widget(int index) const
{
    TLButton* button = tabButton(index);
    return button ? m_pages.value(button, nullptr) : nullptr;
}

int TLTabWidget::indexOf(QWidget* page) const
{
    // Tabs without a page store null, so a null argument would otherwise match the first of them.
    if (!page)
        return -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_pages.value(m_buttons[i], nullptr) == page)
            return i;
    }
    return -1;
}

// Shared bounds check for the index-based methods: null means there is no such tab.
TLButton* TLTabWidget::tabButton(int index) const
{
    return (index >= 0 && index < m_buttons.size()) ? m_buttons[index] : nullptr;
}

void TLTabWidget::setTabText(int index, const QString& text)
{
    if (TLButton* button = tabButton(index))
        button->setText(text);
}

QString TLTabWidget::tabText(int index) const
{
    TLButton* button = tabButton(index);
    return button ? button->text() : QString();
}

void TLTabWidget::setTabEnabled(int index, bool enabled)
{
    if (TLButton* button = tabButton(index))
        button->setEnabled(enabled);
}

bool TLTabWidget::isTabEnabled(int index) const
{
    TLButton* button = tabButton(index);
    return button && button->isEnabled();
}

void TLTabWidget::setTabIcon(int index, const TLStatePixmaps& icons)
{
    // Icons are part of the button style, so the whole style is rebuilt from the row's current
    // colours and font.
    if (TLButton* button = tabButton(index))
        button->setButtonStyle(tabButtonStyle(icons));
}

void TLTabWidget::setTabToolTip(int index, const QString& tip)
{
    if (TLButton* button = tabButton(index))
        button->setToolTip(tip);
}

void TLTabWidget::setTabIconPosition(int index, int position)
{
    if (TLButton* button = tabButton(index))
        button->setIconPosition(position);
}

void TLTabWidget::setTabCornerWidget(int index, QWidget* widget)
{
    TLButton* button = tabButton(index);
    if (!button || !widget)
        return;
    // Qt hides a widget when its parent changes, so the caller has to show it; layoutTabs gives it
    // its place.
    widget->setParent(this);
    m_corners.insert(button, widget);
}

QWidget* TLTabWidget::tabCornerWidget(int index) const
{
    TLButton* button = tabButton(index);
    return button ? m_corners.value(button, nullptr) : nullptr;
}

void TLTabWidget::setTabSize(const QSize& size)
{
    m_tabWidth = size.width();
    m_tabHeight = size.height();
    layoutTabs();
}

QSize TLTabWidget::tabSize() const
{
    return QSize(m_tabWidth, m_tabHeight);
}

void TLTabWidget::setTabOffset(int offset)
{
    m_tabOffset = offset;
    layoutTabs();
}

void TLTabWidget::onButtonToggled(TLButton* button, bool checked)
{
    QWidget* page = m_pages.value(button, nullptr);
    if (page) {
        // A page lent to another window (a panel popped out) is that
        // window's to show or hide until it comes back.
        const bool own = page->parentWidget() == this;
        if (!checked) {
            if (own)
                page->hide();
            return;
        }
        if (own)
            page->show();
        const int index = m_buttons.indexOf(button);
        // Replayed or repeated toggles of the same tab stop here, so listeners hear only of a
        // changed index. A tab without a page does not reach this point.
        if (index != m_lastIndex) {
            m_lastIndex = index;
            emit currentChanged(index);
        }
    }
    if (checked) {
        // Repaints the underline, whose thick part has to move to the newly checked tab.
        update();
        layoutTabs();
    }
}

void TLTabWidget::layoutTabs()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        TLButton* button = m_buttons[i];
        // With the default offset 5 and width 60, tab 2 starts at 5 + 2 * 60 = 125 and its corner
        // widget sits at x 175.
        const int x = m_tabOffset + i * m_tabWidth;
        button->setGeometry(x, 0, m_tabWidth, m_tabHeight);
        QWidget* page = m_pages.value(button, nullptr);
        // Pages lent to another window keep the geometry given there. An own page starts 5 below
        // the row: with height 25 in a widget 300 high, it begins at 30 and is 270 high.
        if (page && page->parentWidget() == this)
            page->setGeometry(0, m_tabHeight + 5, width(), height() - m_tabHeight - 5);
        if (QWidget* corner = m_corners.value(button, nullptr))
            corner->move(x + 50, 5);
    }
}

void TLTabWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    layoutTabs();
}

void TLTabWidget::paintEvent(QPaintEvent* event)
{
    TLWidget::paintEvent(event);
    // Qt draws a pen of width 0 as a one-pixel line, so "no line" needs this early return.
    if (m_style.underlinewidth == 0)
        return;
    QPainter painter(this);
    // Falls in the gap of 5 between row and pages: 29 for the default height of 25.
    const int y = m_tabHeight + 4;
    painter.setPen(QPen(m_style.linecolor, m_style.underlinewidth, Qt::SolidLine));
    painter.drawLine(0, y, width(), y);
    const int current = m_buttons.indexOf(m_group->checkedButton());
    if (current < 0)
        return;
    const int x = m_tabOffset + current * m_tabWidth;
    // Drawn second so that it covers the plain line under the checked tab, for example from x 65
    // to 125 for tab 1.
    painter.setPen(QPen(m_style.checkedlinecolor, m_style.underlinewidth + 1, Qt::SolidLine));
    painter.drawLine(x, y, x + m_tabWidth, y);
}
