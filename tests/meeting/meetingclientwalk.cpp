#include "meetingclientwalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QWindow>

#include <algorithm>

#include "AppAccessors.h"
#include "gui/LngTexts.h"
#include "gui/QActionEx.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "platform/UrlOpener.h"
#include "tlui/tlbutton.h"

namespace {

// A widget is listed as the first kind whose class it inherits, so the more
// special classes come first.
const std::pair<const char*, const char*> kKinds[] = {
    {"QActionEx", "menuitem"},      {"TLButton", "button"},         {"QAbstractButton", "button"},
    {"QButtonIconEx", "button"},    {"WindowTitleLogo", "titlebar"}, {"TLListWidgetItem", "row"},
    {"AttendeeItem", "row"},        {"WidgetItem", "row"},          {"uservideowidget", "tile"},
    {"QComboBox", "combo"},         {"QLineEdit", "field"},         {"QTextEdit", "field"},
    {"QPlainTextEdit", "field"},    {"TitleWidget", "titlebar"},    {"HSplitterBar", "splitter"},
    {"SplitterControl", "splitter"}, {"QSplitterHandle", "splitter"}, {"TLScrollBar", "scrollbar"},
    {"QAbstractSlider", "slider"},  {"QDrawView", "board"},         {"dataareawidget", "area"},
    {"videoareawidget", "area"},    {"MenuWidget", "area"},         {"dockWidget", "area"},
    {"dockfullwidget", "area"},     {"MaskWidget", "area"},         {"usermaskwidget", "area"}};

const char* kindOf(const QWidget* widget)
{
    for (const auto& kind : kKinds)
        if (widget->inherits(kind.first))
            return kind.second;
    return nullptr;
}

// Blanks aside, which the message box adds where it wraps; never equal to
// an empty text, which is what every text is without the language file.
bool sameText(const QString& shown, const QString& text)
{
    const QRegularExpression blank(QStringLiteral("\\s"));
    return !text.isEmpty() && QString(shown).remove(blank) == QString(text).remove(blank);
}

bool inLeaveQuestion(const QWidget* widget)
{
    auto* box = qobject_cast<QMessageBoxEx*>(widget->window());
    return box && sameText(box->text(), LngTexts::lng_ixomeeting_msgBox_isexittext);
}

// What would end the walk instead of testing the client: a window that no
// user can bring back without a task bar, another client thrown out, this
// one leaving.
bool endsTheWalk(const QWidget* widget)
{
    IxoMeeting* main = getMainWindow();
    if (main && widget == main->getTitleWidget()->minimiseButton())
        return true;
    if (auto* row = qobject_cast<const QActionEx*>(widget))
        return sameText(row->text(), LngTexts::lng_userlist_kicked);
    auto* button = qobject_cast<const TLButton*>(widget);
    return button && sameText(button->text(), LngTexts::lng_ixomeeting_msgbox_surebtn) && inLeaveQuestion(widget);
}

bool offered(const QWidget* widget)
{
    if (auto* button = qobject_cast<const TLButton*>(widget))
        return button->isEnabled();
    return widget->isEnabled();
}

QString textOf(const QWidget* widget)
{
    QString text;
    if (auto* button = qobject_cast<const TLButton*>(widget))
        text = button->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (auto* row = qobject_cast<const QActionEx*>(widget))
        text = row->text();
    else if (widget->isWindow())
        text = widget->windowTitle();
    return text.isEmpty() ? widget->toolTip() : text;
}

// "Class:N", N counting the widgets of its class before it among its
// parent's children, so that buttons without text can be told apart.
QString nameInParent(const QWidget* widget)
{
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    int before = 0;
    if (QWidget* parent = widget->parentWidget())
        for (QObject* sibling : parent->children()) {
            if (sibling == widget)
                break;
            before += sibling->metaObject() == widget->metaObject();
        }
    return name + QLatin1Char(':') + QString::number(before);
}

// Its class and the classes of a few of its parents, with its name and
// text: "Grandparent/Parent/Class:N#name 'text'".
QString describe(const QWidget* widget, const QString& text)
{
    QString what = widget->isWindow() ? QString::fromLatin1(widget->metaObject()->className())
                                      : nameInParent(widget);
    const QWidget* up = widget->parentWidget();
    for (int level = 0; level < 2 && up && !up->isWindow(); ++level, up = up->parentWidget())
        what.prepend(QString::fromLatin1(up->metaObject()->className()) + QLatin1Char('/'));
    if (!widget->objectName().isEmpty())
        what += QLatin1Char('#') + widget->objectName();
    const QString shown = text.simplified().left(40);
    return shown.isEmpty() ? what : what + QStringLiteral(" '") + shown + QLatin1Char('\'');
}

// The lines of one listing, in the pixels of the top-level window's X
// window.
class Listing
{
public:
    Listing(QWidget* top, void (*say)(const QString&), int& count)
        : m_top(top), m_say(say), m_count(count),
          m_ratio(top->windowHandle() ? top->windowHandle()->devicePixelRatio() : 1.0)
    {
    }

    void window()
    {
        add("window", m_top->rect(), describe(m_top, m_top->windowTitle()), m_top);
        listParts(m_top);
        walk(m_top);
    }

    // Only the buttons that cancel, and not the dialog's face either: a
    // file dialog that picks or saves, or whose list takes a drag, reaches
    // into the files of the machine, not the client.
    void cancelButtons()
    {
        for (QDialogButtonBox* box : m_top->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QDialogButtonBox::RejectRole && button->isVisible())
                    add("button", clipped(button, button->rect()), describe(button, button->text()), button);
    }

private:
    void walk(QWidget* parent)
    {
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || !widget->isVisible())
                continue;
            if (endsTheWalk(widget)) {
                say(QStringLiteral("avoid"), clipped(widget, widget->rect()), describe(widget, textOf(widget)));
                continue;
            }
            listParts(widget);
            if (const char* kind = kindOf(widget))
                if (offered(widget))
                    add(kind, clipped(widget, widget->rect()), describe(widget, textOf(widget)), widget);
            walk(widget);
        }
    }

    // The clickable parts that are not widgets of their own.
    void listParts(QWidget* widget)
    {
        if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabEnabled(i) && bar->isTabVisible(i))
                    add("tab", clipped(bar, bar->tabRect(i)), describe(bar, bar->tabText(i)), bar);
        } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
            for (QAction* action : menu->actions())
                if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                    add("menuitem", clipped(menu, menu->actionGeometry(action)), describe(menu, action->text()), menu);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            listRows(view);
        }
    }

    void listRows(QAbstractItemView* view)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        QWidget* port = view->viewport();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            const QRect place = view->visualRect(index).intersected(port->rect());
            if (!place.isEmpty() && (model->flags(index) & Qt::ItemIsEnabled))
                add("row", clipped(port, place), describe(view, index.data().toString()), port);
        }
    }

    // The part of rect (in widget's pixels) that its ancestors leave
    // visible, in the top-level window's.
    QRect clipped(QWidget* widget, const QRect& rect) const
    {
        // A pop-up menu's parent is the widget it opened from, outside it.
        if (widget == m_top)
            return rect & m_top->rect();
        QRect visible(widget->mapTo(m_top, rect.topLeft()), rect.size());
        for (QWidget* up = widget->parentWidget(); up && up != m_top; up = up->parentWidget())
            visible &= QRect(up->mapTo(m_top, QPoint(0, 0)), up->size());
        return visible & m_top->rect();
    }

    // Listed when its middle is its own: no sibling or overlay lies there.
    void add(const char* kind, const QRect& place, const QString& what, QWidget* owner)
    {
        if (place.isEmpty())
            return;
        QWidget* hit = m_top->childAt(place.center());
        if (owner != m_top && hit != owner && !owner->isAncestorOf(hit))
            return;
        ++m_count;
        say(QStringLiteral("clickable ") + QLatin1String(kind), place, what);
    }

    // "LINE WINDOW X Y W H WHAT" in the window's pixels.
    void say(const QString& line, const QRect& place, const QString& what)
    {
        m_say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                  .arg(line)
                  .arg(m_top->winId())
                  .arg(qRound(place.x() * m_ratio))
                  .arg(qRound(place.y() * m_ratio))
                  .arg(qRound(place.width() * m_ratio))
                  .arg(qRound(place.height() * m_ratio))
                  .arg(what));
    }

    QWidget* m_top;
    void (*m_say)(const QString&);
    int& m_count;
    qreal m_ratio;
};

// The shown windows in an order of their own: the application keeps them
// in a hash, and a walk with the same seed must take the same steps.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->isMinimized() && top->windowType() != Qt::Desktop)
            windows << top;
    IxoMeeting* main = getMainWindow();
    auto key = [main](const QWidget* w) {
        const QRect g = w->geometry();
        return std::make_tuple(w != main, QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               w->windowTitle(), g.x(), g.y(), g.width(), g.height());
    };
    std::stable_sort(windows.begin(), windows.end(),
                     [key](const QWidget* a, const QWidget* b) { return key(a) < key(b); });
    return windows;
}

// Whether a user can reach the window now: an open pop-up takes every
// click, a modal dialog those of the windows below it. Tool tips come and
// go with the pointer's rest: offered, they would make the steps depend on
// the machine's speed.
const char* reach(const QWidget* top)
{
    if (top->inherits("QTipLabel"))
        return "passing";
    if (QWidget* popUp = QApplication::activePopupWidget())
        return top == popUp ? "reachable" : "blocked";
    QWidget* modal = QApplication::activeModalWidget();
    for (const QWidget* up = top; up && modal; up = up->parentWidget())
        if (up == modal)
            return "reachable";
    return modal ? "blocked" : "reachable";
}

void listClickables(void (*say)(const QString&))
{
    const QList<QWidget*> windows = shownWindows();
    for (QWidget* top : windows)
        say(QStringLiteral("shown %1 %2 %3").arg(top->winId()).arg(QLatin1String(reach(top)),
                                                                  describe(top, top->windowTitle())));
    int count = 0;
    for (QWidget* top : windows) {
        if (qstrcmp(reach(top), "reachable") != 0)
            continue;
        Listing listing(top, say, count);
        if (qobject_cast<QFileDialog*>(top))
            listing.cancelButtons();
        else
            listing.window();
    }
    say(QStringLiteral("clickables %1").arg(count));
}

// Answers the desktop's address handling in place of a browser or viewer.
class AddressReport : public QObject, public UrlOpener
{
    Q_OBJECT

public:
    explicit AddressReport(void (*say)(const QString&)) : m_say(say) {}

    bool open(const QUrl& url) override
    {
        m_say(QStringLiteral("openurl ") + url.toString());
        return true;
    }

public slots:
    void openFromDesktop(const QUrl& url) { open(url); }

private:
    void (*m_say)(const QString&);
};

// "titlearea WINDOW X Y W H", the main window's title bar in that window's
// pixels, or "titlearea WINDOW hidden".
void reportTitleBar(void (*say)(const QString&))
{
    IxoMeeting* main = getMainWindow();
    if (!main) {
        say(QStringLiteral("titlearea none"));
        return;
    }
    TitleWidget* title = main->getTitleWidget();
    if (!title->isVisible()) {
        say(QStringLiteral("titlearea %1 hidden").arg(main->winId()));
        return;
    }
    const qreal ratio = main->windowHandle() ? main->windowHandle()->devicePixelRatio() : 1.0;
    const QRect place(title->mapTo(main, QPoint(0, 0)), title->size());
    say(QStringLiteral("titlearea %1 %2 %3 %4 %5")
            .arg(main->winId())
            .arg(qRound(place.x() * ratio))
            .arg(qRound(place.y() * ratio))
            .arg(qRound(place.width() * ratio))
            .arg(qRound(place.height() * ratio)));
}

} // namespace

bool walkCommand(const QString& line, void (*say)(const QString&))
{
    if (line.startsWith(QLatin1String("ping "))) {
        say(QStringLiteral("pong ") + line.mid(5));
    } else if (line == QLatin1String("clickables")) {
        listClickables(say);
    } else if (line == QLatin1String("titlearea")) {
        reportTitleBar(say);
    } else {
        return false;
    }
    return true;
}

void reportOpenedAddresses(void (*say)(const QString&))
{
    auto* report = new AddressReport(say);
    UrlOpener::setInstance(report);
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), report, "openFromDesktop");
}

#include "meetingclientwalk.moc"
