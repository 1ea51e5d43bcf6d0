/*
 * Builds the whiteboard window, with a tools bar, a properties bar and a page bar in one row
 * beside the scrolled canvas, and joins it to the engine and the host. Engine calls may arrive on
 * other threads and reach the widgets through signals, which Qt queues when the threads differ. A
 * tool action updates its button and the properties bar and emits activated, which the canvas
 * receives; shape and page changes go out to the listener and the callbacks. The engine lock
 * guards the server address, the serial and the callbacks.
 */
#include "QDrawFrame.h"

#include "ColorButton.h"
#include "FlashControl.h"
#include "PageKey.h"
#include "QDrawView.h"
#include "ToolBarOverflow.h"
#include "WbTexts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cstring>

// Outside any namespace, as the resource system needs.
static void registerPictures()
{
    // Resources linked in from a static library may not register themselves; this does it by hand,
    // and doing it twice does no harm.
    Q_INIT_RESOURCE(ixo_images);
}

namespace {

int scaled(double v)
{
    return static_cast<int>(wbScale(v));
}

QString px(double v)
{
    return wbScaleText(v) + QStringLiteral("px");
}

const QString kBarStyle = QStringLiteral(
    "QToolBar{background:transparent;border:none;}"
    "QToolBar::separator{background:transparent;width:4px;}"
    "QMenu{border:1px solid rgb(90,90,90);background-color:rgb(47,54,67);color:rgb(169,178,184);}"
    "QMenu::item:selected{color:rgb(255,255,255);}");

const QString kPropertiesBarStyle = QStringLiteral(
    "QToolBar{background:transparent;border:none;}"
    "QToolBar::separator{background:transparent;width:4px;}"
    "QMenu{border:1px solid rgb(90,90,90);background-color:rgb(47,54,67);}");

const QString kIconButtonStyle = QStringLiteral("QPushButton{border:none;background:transparent;border-radius:0px;}");

QString borderImages(const QString& normal, const QString& hover)
{
    // Passing both paths to one arg call fills both markers in a single pass, so a percent sign
    // inside the first path is not taken for a marker.
    return QStringLiteral("QPushButton{border:none;border-image:url(%1);}QPushButton:hover{border-image:url(%2);}")
        .arg(normal, hover);
}

QString toolButtonStyle(bool group, bool flatHover)
{
    // With flatHover the highlight is transparent: the alternative look marks the chosen tool by
    // swapping its picture in toolButtonToggled, not by a coloured background.
    const QString highlight = flatHover ? QStringLiteral("transparent") : QStringLiteral("rgb(69,100,135)");
    QString style = QStringLiteral("QToolButton{color:rgb(255,255,255);background:transparent;border:none;%1}"
                                   "QToolButton:hover,QToolButton:checked{border-radius:5px;background-color:%2;}")
                        .arg(group ? QStringLiteral("padding-right:10px;") : QString(), highlight);
    if (group) {
        style += QStringLiteral("QToolButton::menu-button{border:none;background:transparent;width:%1;}"
                                "QToolButton::menu-button:hover{background-color:%2;}"
                                "QToolButton::menu-arrow{image:url(:images//Resources/combobox_dropdown.png);"
                                "width:%1;height:%3;}")
                     .arg(px(24), highlight, px(72));
    }
    return style;
}

QString boxStyle()
{
    return QStringLiteral("QComboBox{border:1px solid rgb(255,255,255);border-radius:3px;"
                          "background-color:rgb(67,98,132);padding:1px 2px;color:rgb(255,255,255);"
                          "font-weight:bold;min-width:%1;max-width:%2;}"
                          "QComboBox QAbstractItemView::item{min-height:%3;}"
                          "QComboBox::drop-down{border:none;}"
                          "QComboBox::down-arrow{image:url(:images//Resources/combobox_dropdown.png);}")
        .arg(px(40), px(55), px(25));
}

} // namespace

QDrawFrame::QDrawFrame(QWidget* parent)
    : QWidget(parent)
{
    // Everything the signals and the layout below refer to is made first.
    m_pToolBar = new QToolBar(this);
    m_pProBar = new QToolBar(this);
    m_pFuncBar = new QToolBar(this);
    // These five buttons start without a parent. The page bar and the bar row take them in later,
    // and the destructor deletes them by pointer.
    m_prevButton = new QPushButton;
    m_nextButton = new QPushButton;
    m_zoomInButton = new QPushButton;
    m_zoomOutButton = new QPushButton;
    m_fullScreenButton = new QPushButton;
    m_flash = new FlashControl(this);
    m_flash->hide();
    // Document 0 is in the table from the start, so the frame has a document before the engine
    // adds one.
    m_documents.insert(0, new DocumentRecord(0, 1, QString(), QString(), 0));
    m_overlayFullScreenButton = new QPushButton(this);
    // The rows are select, line, rectangle, text, erase and clear-all, the order in which SetSkin
    // and toolButtonToggled read them. Of the two pictures in a row, the first goes to column 0
    // for the resting state and the second to column 3 for the chosen tool. Clear-all never
    // becomes the chosen tool, so it has no second picture here and gets one in column 2 below.
    const char* const images[6][2] = {
        {":images//Resources/tool_select_ex.png", ":images//Resources/tool_select_ex_1.png"},
        {":images/Resources/tool_marker_ex.png", ":images/Resources/tool_marker_ex_1.png"},
        {":images/Resources/tool_rec_ex.png", ":images/Resources/tool_rec_ex_1.png"},
        {":images/Resources/tool_font_ex.png", ":images/Resources/tool_font_ex_1.png"},
        {":images/Resources/tool_clear_ex.png", ":images/Resources/tool_clear_ex_1.png"},
        {":images/Resources/tool_clearall_ex.png", nullptr}};
    for (int i = 0; i < 6; ++i) {
        m_skinImages[i][0] = QString::fromLatin1(images[i][0]);
        if (images[i][1])
            m_skinImages[i][3] = QString::fromLatin1(images[i][1]);
    }
    m_skinImages[5][2] = QStringLiteral(":images/Resources/tool_clearall_ex_1.png");
    // Must run before createToolButtons, which loads the first icons from these resources.
    registerPictures();
    // A queued signal has to copy its arguments, so Qt must know the type before SetSkin can be
    // called from another thread.
    qRegisterMetaType<WBSkin>("WBSkin");

    connectInterfaceSignals();

    // This makes m_canvas as well as the scroll area, so it has to come before the connections
    // below, which name the canvas.
    createScrollArea();
    for (QToolBar* bar : {m_pToolBar, m_pProBar, m_pFuncBar}) {
        bar->setFixedHeight(scaled(30));
        ToolBarOverflow::attach(bar);
    }
    // The tool slots reach the canvas through this signal, with one of the canvas's tool values as
    // its argument.
    connect(this, &QDrawFrame::activated, m_canvas, &QDrawView::OnTool);
    connect(m_canvas, &QDrawView::signal_fullScreen, this, &QDrawFrame::FullScreenTriggered);
    connect(m_canvas, &QDrawView::signal_dragenter, this, &QDrawFrame::DragEnter);
    connect(m_canvas, &QDrawView::signal_dropDataWidget, this, &QDrawFrame::DropDataWidget);
    connect(m_canvas, &QDrawView::signal_dragDataWidget, this, &QDrawFrame::DragDataWidget);

    m_pageCountLabel = new QLabel(WbTexts::pageCount(1));
    QFont countFont = m_pageCountLabel->font();
    countFont.setPixelSize(scaled(14));
    m_pageCountLabel->setFont(countFont);
    m_pageCountLabel->setAlignment(Qt::AlignCenter);
    m_pageCountLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;color:rgb(255,255,255);font-weight:bold;}"));

    createToolButtons();
    fillToolsBar();
    createAttributeWidgets();
    createPageBar();

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_barRow = new QHBoxLayout;
    buildBarRow(false);
    m_mainLayout->addLayout(m_barRow);
    m_mainLayout->addWidget(m_scrollArea);

    // A fresh board is written on with the pen.
    LineTriggered(m_penAction);

    // Media pages show a copy of the bar's full-screen button of their own.
    m_overlayFullScreenButton->setFixedSize(m_fullScreenButton->size());
    // Size, style and tooltip are copied once, so this must follow createPageBar, which sets them
    // on the bar's button.
    m_overlayFullScreenButton->setStyleSheet(m_fullScreenButton->styleSheet());
    m_overlayFullScreenButton->setToolTip(m_fullScreenButton->toolTip());
    m_overlayFullScreenButton->setFocusPolicy(Qt::NoFocus);
    connect(m_overlayFullScreenButton, &QPushButton::clicked, this, [this] { FullScreenTriggered(); });
    m_overlayFullScreenButton->hide();

    setUpFlashPlayer();

    // The full-screen button starts hidden, and the host brings it up with ShowFullScreen(true).
    ShowFullScreen(false);
    qDebug() << "DrawFrame" << "before m_pToolBar:x()" << m_pToolBar->x();
}

QDrawFrame::~QDrawFrame()
{
    // Deleting a child widget also takes it off its parent, so the base class's own clean-up of
    // children does not meet the buttons below a second time.
    releaseDocuments();
    delete m_prevButton;
    delete m_nextButton;
    delete m_zoomInButton;
    delete m_zoomOutButton;
    delete m_fullScreenButton;
}

// Sets the base and cache folders for the whole program. Without useDocuments, path is joined
// directly to the folder name and so must end in a slash: "data/" gives "data/talvo/", while
// "data" would give "datatalvo/".
void QDrawFrame::initPath(const QString& path, bool useDocuments)
{
    wbBasePath = path;
    if (useDocuments)
        wbCachePath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/talvo/");
    else
        wbCachePath = path + QStringLiteral("talvo/");
    qDebug() << "DrawFrame" << wbCachePath;
    // mkdir creates one level, so the parent folder must exist already. A failure is logged and
    // the path stays set.
    QDir cache(wbCachePath);
    if (!cache.exists() && !QDir().mkdir(wbCachePath))
        qDebug() << "DrawFrame" << "mk image dir failed......";
}

// ---- construction

void QDrawFrame::createScrollArea()
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setAutoFillBackground(true);
    QPalette palette = m_scrollArea->palette();
    palette.setColor(QPalette::Window, QColor(47, 54, 67));
    m_scrollArea->setPalette(palette);
    // The scroll area fills the background and its viewport does not, so the colour set by
    // SetBkgColor shows around the page.
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:8px;background:rgb(48,48,48);border:none;margin:0px;}"
        "QScrollBar:horizontal{height:8px;background:rgb(48,48,48);border:none;margin:0px;}"
        "QScrollBar::handle{background:rgb(127,127,127);border-radius:4px;}"
        "QScrollBar::add-line,QScrollBar::sub-line{width:0px;height:0px;border:none;background:none;}"
        "QScrollBar::add-page,QScrollBar::sub-page{background:none;}"));
    setAutoFillBackground(true);
    // The frame starts with the scroll area's colour but holds a palette of its own, so
    // SetToolBarColor and SetBkgColor can later change the two separately.
    QPalette own = palette;
    setPalette(own);
    m_canvas = new QDrawView(this, m_scrollArea);
    // The scroll area owns the canvas from here on.
    m_scrollArea->setWidget(m_canvas);
}

// The frame is the action's parent, so an action outlives the menus it is shown in: SetSkin takes
// some of them out of their menus without destroying them.
QAction* QDrawFrame::makeToolAction(const QString& icon, const char* textKey, bool checkable)
{
    auto* action = new QAction(wbIconFromFile(icon), WbTexts::text(QLatin1String(textKey)), this);
    action->setCheckable(checkable);
    return action;
}

void QDrawFrame::createToolButtons()
{
    const QSize iconSize(scaled(22), scaled(22));
    m_selectAction = makeToolAction(QStringLiteral(":images//Resources/tool_select_1.png"), "lng_Select", false);
    m_lineAction = makeToolAction(QStringLiteral(":images/Resources/tool_line_1.png"), "lng_Linetype");
    m_arrowAction = makeToolAction(QStringLiteral(":images/Resources/tool_arrow.png"), "lng_Arrow");
    m_penAction = makeToolAction(QStringLiteral(":images/Resources/tool_marker.png"), "lng_E_Pointer");
    m_rectAction = makeToolAction(QStringLiteral(":images/Resources/tool_rec_1.png"), "lng_Hollow_Rectangle");
    m_solidRectAction =
        makeToolAction(QStringLiteral(":images/Resources/tool_highlight_area.png"), "lng_Solid_Rectangle");
    m_circleAction = makeToolAction(QStringLiteral(":images/Resources/tool_ellipse.png"), "lng_Hollow_Circle");
    m_solidCircleAction = makeToolAction(QStringLiteral(":images/Resources/tool_ellipse-1.png"), "lng_Solid_Circle");
    m_textAction = makeToolAction(QStringLiteral(":images/Resources/tool_font_1.png"), "lng_Text", false);
    m_eraseAction = makeToolAction(QStringLiteral(":images/Resources/tool_clear_1.png"), "lng_Erasure", false);

    // A tool button copies icon, text and tooltip from its default action and follows later
    // changes to it. That is why SetSkin and toolButtonToggled set pictures on the actions and not
    // on the buttons.
    auto makeButton = [&](QAction* defaultAction) {
        auto* button = new QToolButton;
        button->setIconSize(iconSize);
        button->setDefaultAction(defaultAction);
        return button;
    };
    m_selectButton = makeButton(m_selectAction);
    m_lineButton = makeButton(m_penAction);
    auto* lineMenu = new QMenu(m_lineButton);
    lineMenu->addActions({m_lineAction, m_arrowAction, m_penAction});
    m_lineButton->setMenu(lineMenu);
    // The button is split: its body triggers the current default action again, its arrow opens the
    // menu with the rest of the group.
    m_lineButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_rectButton = makeButton(m_rectAction);
    auto* rectMenu = new QMenu(m_rectButton);
    rectMenu->addActions({m_rectAction, m_solidRectAction, m_circleAction, m_solidCircleAction});
    m_rectButton->setMenu(rectMenu);
    m_rectButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_textButton = makeButton(m_textAction);
    m_eraseButton = makeButton(m_eraseAction);

    connect(m_selectAction, &QAction::triggered, this, [this] { SelectTriggered(); });
    connect(m_textAction, &QAction::triggered, this, [this] { TextTriggered(); });
    connect(m_eraseAction, &QAction::triggered, this, [this] { EraseTriggered(); });
    // A group's choice first becomes the group's tool, then selects it, so
    // the properties bar ends with the chosen tool's widgets whichever way
    // the action was triggered (menu, button or code).
    const std::pair<QAction*, void (QDrawFrame::*)(bool)> lineGroup[] = {
        {m_lineAction, &QDrawFrame::LineTriggered}, {m_arrowAction, &QDrawFrame::ArrowTriggered},
        {m_penAction, &QDrawFrame::PenTriggered}};
    // Action and slot are captured by value, since the loop's locals are gone when the action
    // triggers.
    for (const auto& entry : lineGroup) {
        QAction* action = entry.first;
        const auto slot = entry.second;
        connect(action, &QAction::triggered, this, [this, action, slot] {
            LineTriggered(action);
            (this->*slot)(false);
        });
    }
    const std::pair<QAction*, void (QDrawFrame::*)(bool)> rectGroup[] = {
        {m_rectAction, &QDrawFrame::RectTriggered}, {m_solidRectAction, &QDrawFrame::solidRectTriggered},
        {m_circleAction, &QDrawFrame::CircleTriggered}, {m_solidCircleAction, &QDrawFrame::solidCircleTriggered}};
    // Choosing the solid circle, for example, first runs RectTriggered(m_solidCircleAction), which
    // checks the group's button and empties the properties bar, then solidCircleTriggered, which
    // fills the bar with colour and transparency and tells the canvas.
    for (const auto& entry : rectGroup) {
        QAction* action = entry.first;
        const auto slot = entry.second;
        connect(action, &QAction::triggered, this, [this, action, slot] {
            RectTriggered(action);
            (this->*slot)(false);
        });
    }

    m_clearAllButton = new QToolButton;
    m_clearAllButton->setIconSize(iconSize);
    m_clearAllButton->setIcon(wbIconFromFile(QStringLiteral(":images/Resources/tool_clearall.png")));
    m_clearAllButton->setToolTip(WbTexts::text(QStringLiteral("lng_ErasureAll")));
    // Clearing is a single act and not a tool, so the click goes straight to the canvas and the
    // tool buttons stay as they are.
    connect(m_clearAllButton, &QToolButton::clicked, m_canvas, &QDrawView::eraseAll);
    // The bar gets this button later, when SetSkin first applies the alternative look.
    m_undoButton = new QToolButton;
    m_undoButton->setIconSize(iconSize);
    m_undoButton->setIcon(wbIconFromFile(QStringLiteral(":images/Resources/tool_undo_ex.png")));
    m_undoButton->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:none;}"));
    connect(m_undoButton, &QToolButton::clicked, m_canvas, &QDrawView::OnUndo);
}

void QDrawFrame::fillToolsBar()
{
    m_pToolBar->addWidget(m_selectButton);
    m_pToolBar->addSeparator();
    m_pToolBar->addWidget(m_lineButton);
    m_pToolBar->addSeparator();
    m_pToolBar->addWidget(m_rectButton);
    m_pToolBar->addSeparator();
    m_pToolBar->addWidget(m_textButton);
    m_pToolBar->addSeparator();
    m_pToolBar->addWidget(m_eraseButton);
    m_pToolBar->addSeparator();
    // The action is kept because SetSkin inserts the undo button in front of it.
    m_clearAllAction = m_pToolBar->addWidget(m_clearAllButton);
    m_pToolBar->setStyleSheet(kBarStyle);
    // The select, text and erase actions are not checkable, so their buttons have to be made
    // checkable by hand. Clear-all is left out and stays a plain push button.
    for (QToolButton* b : {m_selectButton, m_lineButton, m_rectButton, m_textButton, m_eraseButton})
        b->setCheckable(true);
}

QComboBox* QDrawFrame::makeBox(const QString& tooltipKey, const QStringList& items, int current)
{
    auto* box = new QComboBox(m_pProBar);
    box->setMaximumHeight(scaled(25));
    box->setToolTip(WbTexts::text(tooltipKey));
    box->addItems(items);
    box->setCurrentIndex(current);
    // The combo box's default delegate ignores the style sheet's item rules. With a styled
    // delegate the min-height in boxStyle takes effect in the drop-down list.
    box->setItemDelegate(new QStyledItemDelegate(box));
    box->setStyleSheet(boxStyle());
    // A child of the bar that is not in it as an action would show at the bar's top left corner,
    // so the box stays hidden until addAttribute takes it in.
    box->hide();
    return box;
}

void QDrawFrame::createAttributeWidgets()
{
    auto makeIcon = [this](const QString& path) {
        auto* button = new QPushButton(m_pProBar);
        button->setIcon(wbIconFromFile(path));
        button->setIconSize(QSize(scaled(22), scaled(22)));
        button->setStyleSheet(kIconButtonStyle);
        button->hide();
        return button;
    };
    m_colorIcon = makeIcon(QStringLiteral(":images/Resources/icon_color.png"));
    m_colorButton = new ColorButton(m_pProBar);
    m_colorButton->setMaximumHeight(scaled(26));
    m_colorButton->setFixedWidth(scaled(26));
    m_colorButton->hide();
    connect(m_colorButton, &ColorButton::selectColor, this, &QDrawFrame::ColorActivated);
    m_widthIcon = makeIcon(QStringLiteral(":images/Resources/icon_linewidth.png"));
    // The last argument is an index, not a width: 2 selects "5".
    m_widthBox = makeBox(QStringLiteral("lng_Linewidth"), {"1", "2", "5", "10", "15", "20"}, 2);
    // textActivated follows a choice by the user and not a setCurrentIndex from code, so code that
    // changes the box must also tell the canvas.
    connect(m_widthBox, &QComboBox::textActivated, this, &QDrawFrame::LineWhActivated);
    m_alphaIcon = makeIcon(QStringLiteral(":images/Resources/icon_alpha_new.png"));
    m_alphaBox = makeBox(QStringLiteral("lng_Transparency"), {"100%", "75%", "50%", "25%"}, 0);
    m_alphaBox->installEventFilter(this);
    connect(m_alphaBox, &QComboBox::textActivated, this, &QDrawFrame::AlphaActivated);
    m_fontSizeBox = makeBox(QStringLiteral("lng_Font_Size"),
                            {"12", "14", "16", "18", "20", "24", "30", "36", "42", "48", "56", "64", "72"}, 0);
    connect(m_fontSizeBox, &QComboBox::textActivated, this, &QDrawFrame::FontSizeActivated);
    m_pProBar->setStyleSheet(kPropertiesBarStyle);
}

void QDrawFrame::createPageBar()
{
    const QSize buttonSize(scaled(24), scaled(24));
    for (QPushButton* b : {m_prevButton, m_nextButton, m_zoomInButton, m_zoomOutButton, m_fullScreenButton}) {
        b->setFixedSize(buttonSize);
        // A click leaves the focus where it was, so these buttons do not start to take the arrow
        // keys that keyReleaseEvent uses for turning pages.
        b->setFocusPolicy(Qt::NoFocus);
    }
    // The page arrows get their pictures in SetSkin, which has a pair for each look. The zoom and
    // full-screen buttons below keep one pair throughout.
    m_prevButton->setIconSize(buttonSize);
    m_nextButton->setIconSize(buttonSize);
    m_prevButton->setToolTip(WbTexts::text(QStringLiteral("lng_pageup")));
    m_nextButton->setToolTip(WbTexts::text(QStringLiteral("lng_pagedown")));
    m_zoomInButton->setStyleSheet(borderImages(QStringLiteral(":images//Resources/DocShare_Zoomin_1.png"),
                                               QStringLiteral(":images//Resources/DocShare_Zoomin_2.png")));
    m_zoomInButton->setToolTip(WbTexts::text(QStringLiteral("lng_Amplify")));
    m_zoomOutButton->setStyleSheet(borderImages(QStringLiteral(":images//Resources/DocShare_Zoomout_1.png"),
                                                QStringLiteral(":images//Resources/DocShare_Zoomout_2.png")));
    m_zoomOutButton->setToolTip(WbTexts::text(QStringLiteral("lng_Reduce")));
    m_fullScreenButton->setStyleSheet(borderImages(QStringLiteral(":images//Resources/fullscreen_1.png"),
                                                   QStringLiteral(":images//Resources/fullscreen_2.png")));
    m_fullScreenButton->setToolTip(WbTexts::text(QStringLiteral("lng_fullscreen")));

    m_pageField = new QLineEdit(QStringLiteral("1"));
    // The validator lets in digits but sets no upper limit, so a number past the last page can
    // still reach returnPressed. An empty field counts as incomplete, and Return then sends no
    // signal.
    m_pageField->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_pageField));
    m_pageField->setFrame(false);
    m_pageField->setFixedSize(scaled(26), scaled(25));
    m_pageField->setAlignment(Qt::AlignCenter);

    connect(m_prevButton, &QPushButton::clicked, this, [this] { LeftTriggered(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { RightTriggered(); });
    connect(m_zoomInButton, &QPushButton::clicked, this, [this] { ZoomInTriggered(); });
    connect(m_zoomOutButton, &QPushButton::clicked, this, [this] { ZoomOutTriggered(); });
    connect(m_fullScreenButton, &QPushButton::clicked, this, [this] { FullScreenTriggered(); });
    connect(m_pageField, &QLineEdit::returnPressed, this, &QDrawFrame::returnPressed);

    m_pFuncBar->addWidget(m_prevButton);
    m_pFuncBar->addSeparator();
    m_pFuncBar->addSeparator();
    m_pFuncBar->addWidget(m_pageField);
    m_pFuncBar->addSeparator();
    m_pFuncBar->addWidget(m_pageCountLabel);
    m_pFuncBar->addSeparator();
    m_pFuncBar->addSeparator();
    m_pFuncBar->addWidget(m_nextButton);
    // The separators are kept next to their buttons' actions so that ShowZoomButton can hide both;
    // hiding the buttons alone would leave gaps in the bar.
    m_zoomInSeparator = m_pFuncBar->addSeparator();
    m_zoomInAction = m_pFuncBar->addWidget(m_zoomInButton);
    m_zoomOutSeparator = m_pFuncBar->addSeparator();
    m_zoomOutAction = m_pFuncBar->addWidget(m_zoomOutButton);
    m_pFuncBar->setStyleSheet(kBarStyle);
}

// Fills m_barRow from left to right, so callers pass in a new or emptied row. At the top the tools
// stand at the left edge and the page bar at the right. At the bottom a second stretch in front
// shares the spare width with the middle one, which moves the tools away from the left edge.
void QDrawFrame::buildBarRow(bool toolsAtBottom)
{
    if (toolsAtBottom)
        m_barRow->addStretch();
    m_barRow->addWidget(m_pToolBar, 0, Qt::AlignVCenter);
    m_barRow->addWidget(m_pProBar, 0, Qt::AlignVCenter);
    m_barRow->addStretch();
    m_barRow->addWidget(m_pFuncBar, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_barRow->addWidget(m_fullScreenButton);
}

// ---- interface plumbing

bool QDrawFrame::onGuiThread() const
{
    // Widgets may be touched on the thread the frame lives in and on no other.
    return QThread::currentThread() == thread();
}

QDrawFrame::Callbacks QDrawFrame::callbacks() const
{
    // Returns a copy of the whole set, so callers call out without holding the lock, and the
    // functions and their context come from the same SetCallbacks call.
    QMutexLocker locker(&m_engineLock);
    return m_callbacks;
}

int QDrawFrame::serial() const
{
    QMutexLocker locker(&m_engineLock);
    return m_serial;
}

void QDrawFrame::connectInterfaceSignals()
{
    // With Qt's automatic connections the slot runs inside the emit on the frame's own thread.
    // From another thread the arguments are copied and the slot runs later in the frame's event
    // loop, in the order of the emits.
    connect(this, &QDrawFrame::sig_getfile, this, &QDrawFrame::Getfile);
    // AddFile, AddShape, DelShape, ShowPage and SetUserName each have an engine version and a slot
    // version under one name; qOverload picks the slot.
    connect(this, &QDrawFrame::sig_addfile, this,
            qOverload<int, const QString&, const QString&, int, int>(&QDrawFrame::AddFile));
    connect(this, &QDrawFrame::sig_addshape, this, qOverload<int, const QString&, const QByteArray&>(&QDrawFrame::AddShape));
    connect(this, &QDrawFrame::sig_delshape, this, qOverload<int, const QString&>(&QDrawFrame::DelShape));
    connect(this, &QDrawFrame::sig_showpage, this, qOverload<int, int>(&QDrawFrame::ShowPage));
    // The operations that are their own slots emit these only from other
    // threads, so these connections always queue.
    connect(this, &QDrawFrame::sig_delfile, this, &QDrawFrame::DelFile);
    connect(this, &QDrawFrame::sig_setWorkMode, this, &QDrawFrame::SetWorkMode);
    connect(this, &QDrawFrame::sig_showfullscreen, this, &QDrawFrame::ShowFullScreen);
    connect(this, &QDrawFrame::sig_showFullscreenWhenPlayMedia, this, &QDrawFrame::ShowFullscreenWhenPlayMedia);
    connect(this, &QDrawFrame::sig_showZoomButton, this, &QDrawFrame::ShowZoomButton);
    connect(this, &QDrawFrame::sig_setBkgColor, this, &QDrawFrame::SetBkgColor);
    connect(this, &QDrawFrame::sig_setToolBarColor, this, &QDrawFrame::SetToolBarColor);
    connect(this, &QDrawFrame::sig_setToolBarTop, this, &QDrawFrame::SetToolBarTop);
    connect(this, &QDrawFrame::sig_setSkin, this, &QDrawFrame::SetSkin);
    connect(this, &QDrawFrame::sig_showProBar, this, &QDrawFrame::ShowProBar);
    connect(this, &QDrawFrame::sig_showFuncBar, this, &QDrawFrame::ShowFuncBar);
    connect(this, &QDrawFrame::sig_showActionBar, this, &QDrawFrame::ShowActionBar);
    connect(this, &QDrawFrame::sig_setUserName, this, qOverload<const QString&>(&QDrawFrame::SetUserName));
    connect(this, &QDrawFrame::sig_setUserID, this, &QDrawFrame::SetUserID);
}

// Goes first in a slot that is also an engine operation. On a foreign thread it emits the slot's
// own signal and returns; the queued connection then calls the slot again on the frame's thread,
// where the test passes and the body runs. Without the test that emit would call the slot directly
// and recurse without end. It returns no value, so it fits void functions, and it brings its own
// braces, so no semicolon follows.
#define WB_QUEUE_IF_FOREIGN(signal, ...)                                                                        \
    if (!onGuiThread()) {                                                                                      \
        emit signal(__VA_ARGS__);                                                                              \
        return;                                                                                                \
    }

// ---- IWhiteBroad

void QDrawFrame::GetFile(const char* serverAddress, int serial)
{
    {
        // A null address is stored as an empty one. Address and serial change under one lock, so a
        // reader does not see the new address while the serial is being written.
        QMutexLocker locker(&m_engineLock);
        m_docServerUrl = QByteArray(serverAddress ? serverAddress : "");
        m_serial = serial;
    }
    // The lock is released first: on the frame's own thread Getfile runs inside this emit, and
    // serial() takes the same lock.
    emit sig_getfile();
}

void QDrawFrame::AddFile(int fileId, const char* fileName, const char* fileUrl, int pageCount, int fileSize)
{
    // fromUtf8 copies the text before the signal goes out, so the caller may free its buffers on
    // return, even while the slot is still queued. Null pointers become null strings.
    emit sig_addfile(fileId, QString::fromUtf8(fileName), QString::fromUtf8(fileUrl), pageCount, fileSize);
}

void QDrawFrame::AddShape(int fileId, const char* shapeId, const char* shapeData, int length)
{
    // Bounded before anything is copied: no real shape comes near 1 MiB.
    if (!shapeData || length <= 0 || length > (1 << 20))
        return;
    // Counted before the emit. On the frame's own thread the slot runs inside the emit, and
    // takePendingShape has to find this shape in the count.
    ++m_pendingShapes;
    // The data may contain zero bytes, so exactly length bytes are copied rather than up to a
    // terminator.
    emit sig_addshape(fileId, QString::fromUtf8(shapeId), QByteArray(shapeData, length));
}

void QDrawFrame::DelShape(int fileId, const char* shapeId)
{
    // Deletions share the counter with additions, so a mixed run of both is treated as one batch.
    ++m_pendingShapes;
    emit sig_delshape(fileId, QString::fromUtf8(shapeId));
}

// local tells where the page turn began. A local one goes through OnSendShowPage to the listener
// and, in work mode 1, to the engine. Any other is reported to the listener alone, with false, so
// a turn that came from the engine is not sent back to it.
void QDrawFrame::ShowPage(int fileId, int page, bool local)
{
    // Emitted ahead of the call to OnSendShowPage. Queued calls to one object keep their order, so
    // on the local path the ShowPage slot runs before the turn is reported, whichever thread this
    // is.
    emit sig_showpage(fileId, page);
    if (!local) {
        if (m_listener)
            m_listener->OnPageShown(fileId, page, false);
        return;
    }
    if (onGuiThread())
        OnSendShowPage(fileId, page);
    else
        QMetaObject::invokeMethod(this, [this, fileId, page] { OnSendShowPage(fileId, page); }, Qt::QueuedConnection);
}

void QDrawFrame::SetCallbacks(DocReadyCallback docReady, FileDeletedCallback fileDeleted,
                              ShapeChangedCallback shapeChanged, ShapeDeletedCallback shapeDeleted,
                              PageChangedCallback pageChanged, void* context)
{
    QMutexLocker locker(&m_engineLock);
    // The five functions and their context are replaced in one step, so callbacks() cannot return
    // a mix of old and new.
    m_callbacks = Callbacks{docReady, fileDeleted, shapeChanged, shapeDeleted, pageChanged, context};
}

// ---- WhiteBroad

WId QDrawFrame::GetWnd()
{
    return winId();
}

void QDrawFrame::SetListener(wbListener* listener)
{
    m_listener = listener;
}

// length is the buffer's size on entry and the full length of the address, without the terminator,
// on return. A caller can ask with a null buffer first and then allocate one byte more than the
// answer. An address of 30 bytes and a buffer of 16 give 15 bytes and a zero, with 30 in length,
// which shows the text was cut.
void QDrawFrame::GetDocServerUrl(char* buffer, int* length)
{
    if (!length)
        return;
    // Read before length is overwritten with the result.
    const int capacity = *length;
    QByteArray url;
    {
        QMutexLocker locker(&m_engineLock);
        url = m_docServerUrl;
    }
    *length = url.size();
    if (!buffer || capacity <= 0)
        return;
    const int n = qMin(url.size(), capacity - 1);
    std::memcpy(buffer, url.constData(), static_cast<size_t>(n));
    buffer[n] = '\0';
}

void QDrawFrame::SetUserName(const char* name)
{
    SetUserName(QString::fromUtf8(name));
}

// Takes a bar out of the row so the host can place it in a window of its own; AttachBar brings it
// back. The result is null on a media page and for a number outside ToolsBar to PageBar. The
// number indexes the array directly, so the array must keep the order of those constants.
QWidget* QDrawFrame::GetBarWidget(int which)
{
    if (m_mediaPage)
        return nullptr;
    QToolBar* bars[] = {m_pToolBar, m_pProBar, m_pFuncBar};
    if (which < ToolsBar || which > PageBar)
        return nullptr;
    // This removes the layout item alone; the bar stays a child of the frame until the host gives
    // it another parent.
    m_barRow->removeWidget(bars[which]);
    return bars[which];
}

void QDrawFrame::AttachBar(int which)
{
    if (which == ToolsBar) {
        // setParent hides a widget, so each branch asks for its bar again through the matching
        // Show slot, which also applies the media page and work mode rules.
        m_pToolBar->setParent(this);
        ShowActionBar(true);
    } else if (which == PropertiesBar) {
        m_pProBar->setParent(this);
        ShowProBar(true);
    } else if (which == PageBar) {
        m_pFuncBar->setParent(this);
        ShowFuncBar(true);
    }
    m_mainLayout->removeItem(m_barRow);
    // Deleting a layout does not delete the widgets in it, so the bars can go straight into the
    // new row.
    delete m_barRow;
    m_mainLayout->removeWidget(m_scrollArea);
    m_barRow = new QHBoxLayout;
    buildBarRow(false);
    m_mainLayout->setSpacing(0);
    m_mainLayout->addLayout(m_barRow);
    m_mainLayout->addWidget(m_scrollArea);
}

// ---- the operations that are slots

void QDrawFrame::DelFile(int fileId)
{
    WB_QUEUE_IF_FOREIGN(sig_delfile, fileId)
    if (m_listener)
        m_listener->OnFileRemoved(fileId);
    // The listener has been told by now, so it hears of the file before the removal begins.
    RemoveFile(fileId);
}

void QDrawFrame::SetWorkMode(int mode)
{
    WB_QUEUE_IF_FOREIGN(sig_setWorkMode, mode)
    if (mode == 0) {
        m_pToolBar->hide();
        m_pProBar->hide();
    } else {
        // These are the wishes last recorded by ShowActionBar and ShowProBar. A bar the host had
        // turned off stays off when the drawing bars come back from mode 0.
        m_pToolBar->setVisible(m_toolBarWanted);
        m_pProBar->setVisible(m_proBarWanted);
    }
    m_canvas->SetWorkMode(mode);
}

void QDrawFrame::ShowFullScreen(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showfullscreen, show)
    m_fullScreenButtonHidden = !show;
    // isHidden reports the control's own state and not whether it is on screen, so the test also
    // holds while the window itself is not shown.
    if (!m_flash->isHidden())
        m_overlayFullScreenButton->setVisible(show);
    if (!show) {
        m_fullScreenButton->setChecked(false);
        m_fullScreenButton->hide();
    } else {
        m_fullScreenButton->show();
    }
}

void QDrawFrame::ShowFullscreenWhenPlayMedia(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showFullscreenWhenPlayMedia, show)
    m_mediaFullScreenWanted = show;
}

void QDrawFrame::ShowZoomButton(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showZoomButton, show)
    for (QAction* action : {m_zoomInAction, m_zoomInSeparator, m_zoomOutAction, m_zoomOutSeparator})
        action->setVisible(show);
}

void QDrawFrame::SetBkgColor(int r, int g, int b)
{
    WB_QUEUE_IF_FOREIGN(sig_setBkgColor, r, g, b)
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return;
    // A component outside 0 to 255 has ended the call by now and left the old colour. QColor would
    // have made an invalid colour of it.
    QPalette palette = m_scrollArea->palette();
    palette.setColor(QPalette::Window, QColor(r, g, b));
    m_scrollArea->setPalette(palette);
}

void QDrawFrame::SetToolBarColor(int r, int g, int b)
{
    WB_QUEUE_IF_FOREIGN(sig_setToolBarColor, r, g, b)
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return;
    // The bars have transparent backgrounds, so the frame's own window colour is what shows behind
    // them.
    QPalette own = palette();
    own.setColor(QPalette::Window, QColor(r, g, b));
    setPalette(own);
}

// Empties the row and fills it again for the new place. takeAt hands over ownership of each layout
// item, so the item is deleted, but the widget it stood for lives on and goes back in through
// buildBarRow.
void QDrawFrame::SetToolBarTop(bool top)
{
    WB_QUEUE_IF_FOREIGN(sig_setToolBarTop, top)
    while (QLayoutItem* item = m_barRow->takeAt(0))
        delete item;
    buildBarRow(!top);
    // A box layout places its items in the order they were added, so the row and the scroll area
    // both leave and return in the wanted order.
    m_mainLayout->removeItem(m_barRow);
    m_mainLayout->removeWidget(m_scrollArea);
    if (top) {
        m_mainLayout->setContentsMargins(0, 0, 0, 0);
        m_mainLayout->addLayout(m_barRow);
        m_mainLayout->addWidget(m_scrollArea);
    } else {
        // Keeps 10 pixels free between the bar and the window's lower edge.
        m_mainLayout->setContentsMargins(0, 0, 0, 10);
        m_mainLayout->addWidget(m_scrollArea);
        m_mainLayout->addLayout(m_barRow);
    }
}

void QDrawFrame::applyToolButtonStyles(bool flatHover)
{
    for (QToolButton* b : {m_selectButton, m_textButton, m_eraseButton, m_clearAllButton})
        b->setStyleSheet(toolButtonStyle(false, flatHover));
    for (QToolButton* b : {m_lineButton, m_rectButton})
        b->setStyleSheet(toolButtonStyle(true, flatHover));
}

void QDrawFrame::SetSkin(WBSkin skin)
{
    WB_QUEUE_IF_FOREIGN(sig_setSkin, skin)
    m_skin = skin;
    if (skin == WBSkinPlain) {
        m_selectAction->setIcon(wbIconFromFile(QStringLiteral(":images//Resources/tool_select_1.png")));
        m_penAction->setIcon(wbIconFromFile(QStringLiteral(":images/Resources/tool_marker.png")));
        m_rectAction->setIcon(wbIconFromFile(QStringLiteral(":images/Resources/tool_rec_1.png")));
        m_textAction->setIcon(wbIconFromFile(QStringLiteral(":images/Resources/tool_font_1.png")));
        m_eraseAction->setIcon(wbIconFromFile(QStringLiteral(":images/Resources/tool_clear_1.png")));
        m_clearAllButton->setIcon(wbIconFromFile(QStringLiteral(":images/Resources/tool_clearall.png")));
        applyToolButtonStyles(false);
        for (QToolButton* b : {m_lineButton, m_rectButton})
            b->setPopupMode(QToolButton::MenuButtonPopup);
        m_prevButton->setStyleSheet(borderImages(QStringLiteral(":images//Resources/DocShare_Left_1.png"),
                                                 QStringLiteral(":images//Resources/DocShare_Left_2.png")));
        m_nextButton->setStyleSheet(borderImages(QStringLiteral(":images//Resources/DocShare_Right_1.png"),
                                                 QStringLiteral(":images//Resources/DocShare_Right_2.png")));
        m_pageField->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;color:rgb(255,255,255);"
                                                  "font-weight:bold;border-image:url(:images//Resources/input_edit.png);}"));
        m_pageField->setFixedSize(scaled(26), scaled(25));
        m_pageCountLabel->setStyleSheet(
            QStringLiteral("QLabel{background:transparent;color:rgb(255,255,255);font-weight:bold;}"));
    } else if (skin == WBSkinAlternative) {
        // Column 0 is the resting picture; toolButtonToggled puts up column 3 for a tool when it
        // is chosen.
        m_selectAction->setIcon(wbIconFromFile(m_skinImages[0][0]));
        m_penAction->setIcon(wbIconFromFile(m_skinImages[1][0]));
        m_rectAction->setIcon(wbIconFromFile(m_skinImages[2][0]));
        m_textAction->setIcon(wbIconFromFile(m_skinImages[3][0]));
        m_eraseAction->setIcon(wbIconFromFile(m_skinImages[4][0]));
        m_clearAllButton->setIcon(wbIconFromFile(m_skinImages[5][0]));
        applyToolButtonStyles(true);
        // This look offers the pen as its line tool and the hollow rectangle as its shape.
        // Removing an action that is no longer in a menu does nothing, so the look can be applied
        // twice.
        m_lineButton->menu()->removeAction(m_lineAction);
        m_lineButton->menu()->removeAction(m_arrowAction);
        m_rectButton->menu()->removeAction(m_solidRectAction);
        m_rectButton->menu()->removeAction(m_circleAction);
        m_rectButton->menu()->removeAction(m_solidCircleAction);
        // The undo button goes in once; without the test a second call would add another separator
        // and another action.
        if (!m_undoBarAction) {
            m_undoSeparator = m_pToolBar->insertSeparator(m_clearAllAction);
            m_undoBarAction = m_pToolBar->insertWidget(m_clearAllAction, m_undoButton);
        }
        m_prevButton->setStyleSheet(borderImages(QStringLiteral(":images//Resources/DocShare_Left_ex.png"),
                                                 QStringLiteral(":images//Resources/DocShare_Left_ex_1.png")));
        m_nextButton->setStyleSheet(borderImages(QStringLiteral(":images//Resources/DocShare_Right_ex.png"),
                                                 QStringLiteral(":images//Resources/DocShare_Right_ex_1.png")));
        // This look sits on a light bar: the page number and count are dark,
        // where the plain look's white or light grey would not show.
        m_pageField->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;color:rgb(51,51,51);"
                                                  "font-weight:bold;font-size:16px;border:none;}"));
        m_pageField->setFixedSize(scaled(26), scaled(25));
        m_pageCountLabel->setStyleSheet(
            QStringLiteral("QLabel{background:transparent;color:rgb(51,51,51);font-weight:bold;}"));
    }
}

// On a media page a request to show the bar is dropped without being recorded, while a request to
// hide still works and is remembered for SetWorkMode and ShowActionBar.
void QDrawFrame::ShowProBar(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showProBar, show)
    if (show && m_mediaPage)
        return;
    m_pProBar->setVisible(show);
    m_proBarWanted = show;
}

void QDrawFrame::ShowFuncBar(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showFuncBar, show)
    if (show && m_mediaPage)
        return;
    m_pFuncBar->setVisible(show);
}

void QDrawFrame::ShowActionBar(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showActionBar, show)
    if (show && m_mediaPage)
        return;
    // Recorded even when the work mode keeps the bar hidden below, so SetWorkMode can show it
    // later.
    m_toolBarWanted = show;
    if (show) {
        if (m_canvas->GetWorkMode() == 1) {
            m_pToolBar->show();
            if (m_proBarWanted)
                m_pProBar->show();
        }
    } else {
        m_pToolBar->hide();
        // The properties bar goes with the tools it belongs to. m_proBarWanted is left alone, so
        // it returns together with the tools bar.
        m_pProBar->hide();
    }
}

void QDrawFrame::SetUserID(int id)
{
    WB_QUEUE_IF_FOREIGN(sig_setUserID, id)
    m_canvas->SetUserID(id);
}

void QDrawFrame::SetUserName(const QString& name)
{
    WB_QUEUE_IF_FOREIGN(sig_setUserName, name)
    m_canvas->SetUserName(name);
}

// ---- tools

void QDrawFrame::toolButtonToggled(QAbstractButton* button)
{
    QToolButton* const buttons[] = {m_selectButton, m_lineButton, m_rectButton, m_textButton, m_eraseButton};
    if (m_skin == WBSkinAlternative) {
        // Maps each button to its row in m_skinImages. With the text button chosen, row 3 shows
        // column 3 and the other four rows show column 0.
        const int groups[] = {0, 1, 2, 3, 4};
        for (int i = 0; i < 5; ++i) {
            if (buttons[i]->defaultAction())
                buttons[i]->defaultAction()->setIcon(
                    wbIconFromFile(m_skinImages[groups[i]][buttons[i] == button ? 3 : 0]));
        }
    }
    // Has to follow the pictures: changing an action makes its button copy the action's state
    // again, which would undo a check set earlier.
    for (QToolButton* b : buttons) {
        // A default action that is not checkable makes its button so again.
        b->setCheckable(true);
        b->setChecked(b == button);
    }
}

void QDrawFrame::SelectTriggered(bool)
{
    toolButtonToggled(m_selectButton);
    emit activated(QDrawView::ToolSelect);
    // The select tool has no attributes, so the properties bar stays empty.
    RemoveActions();
}

// Makes action the group's tool: the button takes on its picture and a click on the button repeats
// it. Nothing is emitted here; the bool slot that follows in the action's connection tells the
// canvas.
void QDrawFrame::LineTriggered(QAction* action)
{
    m_lineButton->setDefaultAction(action);
    toolButtonToggled(m_lineButton);
    // Triggering a checkable action flips its state, so choosing the same tool twice would leave
    // it unchecked, and the button copies that state. Checking it here keeps both on.
    action->setChecked(true);
    // The bar is emptied before it is filled; otherwise the separators of the last tool would stay
    // and a second set would join them.
    RemoveActions();
    showAttributes(ColourAttributes | WidthAttributes | AlphaAttributes);
}

void QDrawFrame::LineTriggered(bool)
{
    emit activated(QDrawView::ToolLine);
}

void QDrawFrame::ArrowTriggered(bool)
{
    emit activated(QDrawView::ToolArrow);
}

void QDrawFrame::PenTriggered(bool)
{
    emit activated(QDrawView::ToolPen);
}

// Unlike its line counterpart this leaves the properties bar empty. The bool slot called next
// fills it, because hollow shapes offer a line width and solid ones do not.
void QDrawFrame::RectTriggered(QAction* action)
{
    m_rectButton->setDefaultAction(action);
    toolButtonToggled(m_rectButton);
    action->setChecked(true);
    RemoveActions();
}

void QDrawFrame::RectTriggered(bool)
{
    showAttributes(ColourAttributes | WidthAttributes | AlphaAttributes);
    emit activated(QDrawView::ToolRectangle);
}

void QDrawFrame::CircleTriggered(bool)
{
    showAttributes(ColourAttributes | WidthAttributes | AlphaAttributes);
    emit activated(QDrawView::ToolEllipse);
}

void QDrawFrame::solidRectTriggered(bool)
{
    showAttributes(ColourAttributes | AlphaAttributes);
    emit activated(QDrawView::ToolSolidRectangle);
}

void QDrawFrame::solidCircleTriggered(bool)
{
    showAttributes(ColourAttributes | AlphaAttributes);
    emit activated(QDrawView::ToolSolidEllipse);
}

void QDrawFrame::TextTriggered(bool)
{
    toolButtonToggled(m_textButton);
    emit activated(QDrawView::ToolText);
    RemoveActions();
    // The font box in the bar is also what makes CurrentFontSize answer with the box's size.
    showAttributes(ColourAttributes | FontAttributes);
}

void QDrawFrame::EraseTriggered(bool)
{
    toolButtonToggled(m_eraseButton);
    emit activated(QDrawView::ToolErase);
    RemoveActions();
}

void QDrawFrame::addAttribute(QWidget* widget, QAction** action)
{
    // Each widget gets a separator in front of it, kept in a list because RemoveActions has to
    // delete them one by one.
    m_separators.append(m_pProBar->addSeparator());
    // One widget action per attribute widget for the frame's lifetime: the
    // bar borrows the widget while the action is in it and gives it back
    // when the action leaves, so the widget survives every tool change.
    QWidgetAction*& keeper = m_attributeActions[widget];
    if (!keeper) {
        keeper = new QWidgetAction(m_pProBar);
        keeper->setDefaultWidget(widget);
    }
    // setDefaultWidget carries the widget's hidden state over to the action, and the attribute
    // widgets are made hidden. An invisible action would keep its widget out of the bar.
    keeper->setVisible(true);
    // Shown before the bar takes it: a widget the bar has laid out as
    // hidden and that shows behind its back leaves the bar's "››" button
    // up for good, with nothing behind it.
    widget->show();
    m_pProBar->addAction(keeper);
    *action = keeper;
}

// Adds the widgets for each bit set in which, and the order of the tests is their order in the
// bar. Colour with alpha gives the colour icon and button, then the alpha icon and box, with four
// separators. The bar must have been emptied by RemoveActions first.
void QDrawFrame::showAttributes(int which)
{
    if (which & ColourAttributes) {
        addAttribute(m_colorIcon, &m_colorIconAction);
        addAttribute(m_colorButton, &m_colorButtonAction);
    }
    if (which & WidthAttributes) {
        addAttribute(m_widthIcon, &m_widthIconAction);
        addAttribute(m_widthBox, &m_widthBoxAction);
    }
    if (which & AlphaAttributes) {
        addAttribute(m_alphaIcon, &m_alphaIconAction);
        addAttribute(m_alphaBox, &m_alphaBoxAction);
    }
    if (which & FontAttributes)
        addAttribute(m_fontSizeBox, &m_fontSizeAction);
}

// Empties the properties bar and leaves its widgets alive and hidden for the next tool. It can be
// called when the bar is already empty: actions that are null are skipped and the list of
// separators has no entries.
void QDrawFrame::RemoveActions()
{
    const std::pair<QWidget*, QAction**> attributes[] = {
        {m_colorIcon, &m_colorIconAction}, {m_colorButton, &m_colorButtonAction},
        {m_widthIcon, &m_widthIconAction}, {m_widthBox, &m_widthBoxAction},
        {m_alphaIcon, &m_alphaIconAction}, {m_alphaBox, &m_alphaBoxAction},
        {m_fontSizeBox, &m_fontSizeAction}};
    for (const auto& entry : attributes) {
        QWidget* widget = entry.first;
        QAction*& action = *entry.second;
        widget->hide();
        if (!action)
            continue;
        // The action leaves the bar but stays in m_attributeActions, where addAttribute finds it
        // again. Clearing the member records that the attribute is not on show.
        m_pProBar->removeAction(action);
        action = nullptr;
        // The bar gives the widget back without a parent, and a visible widget without a parent is
        // a window of its own, so it is made sure to be hidden.
        widget->hide();
    }
    for (QAction* separator : qAsConst(m_separators)) {
        // Taking a separator out of the bar does not destroy it; without the delete each change of
        // tool would leave more of them behind.
        m_pProBar->removeAction(separator);
        delete separator;
    }
    m_separators.clear();
}

void QDrawFrame::LineWhActivated(const QString& text)
{
    m_canvas->SetLineWidth(text.toInt());
}

void QDrawFrame::AlphaActivated(const QString& text)
{
    // The box shows a percentage while the canvas takes 0 to 255. The integer division rounds
    // down: "75%" gives 75 * 255 / 100 = 191 and "50%" gives 127.
    QString number = text;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    const int percent = number.toInt();
    m_canvas->SetAlpha(percent * 255 / 100);
}

void QDrawFrame::FontSizeActivated(const QString& text)
{
    m_canvas->SetFontSize(text.toInt());
}

void QDrawFrame::ColorActivated(QColor& colour)
{
    m_canvas->SetColor(colour);
}

void QDrawFrame::ZoomInTriggered(bool)
{
    m_canvas->ZoomIn();
}

void QDrawFrame::ZoomOutTriggered(bool)
{
    m_canvas->ZoomOut();
}

void QDrawFrame::FullScreenTriggered(bool)
{
    // The bar's button, its overlay copy and the canvas's signal all end here and pass the same
    // true, so the listener cannot tell them apart.
    if (m_listener)
        m_listener->OnFullScreen(true);
}

void QDrawFrame::DragEnter(QDragEnterEvent* event)
{
    if (m_listener)
        m_listener->OnDragEnter(event);
}

void QDrawFrame::DropDataWidget()
{
    if (m_listener)
        m_listener->OnDropDataWidget();
}

void QDrawFrame::DragDataWidget()
{
    if (m_listener)
        m_listener->OnDragDataWidget();
}

void QDrawFrame::OnUndoTriggered(bool)
{
}

int QDrawFrame::CurrentFontSize() const
{
    // The box counts while it is in the properties bar, which is while the text tool is chosen.
    // For other tools the size is 12, whatever the box shows.
    return m_fontSizeAction ? m_fontSizeBox->currentText().toInt() : 12;
}

// ---- shapes between the engine and the canvas

void QDrawFrame::AddShape(int fileId, const QString& shapeId, const QByteArray& shapeData)
{
    // The canvas is told whether more shapes are waiting before it gets this one, so the setting
    // is in place when OnParse runs.
    m_canvas->holdRepaints(takePendingShape());
    m_canvas->OnParse(fileId, shapeId, false, shapeData);
}

void QDrawFrame::DelShape(int fileId, const QString& shapeId)
{
    m_canvas->holdRepaints(takePendingShape());
    // A deletion has no data, so an empty array goes along with the flag.
    m_canvas->OnParse(fileId, shapeId, true, QByteArray());
}

// Takes one shape off the count and says whether others are still queued behind it. Three shapes
// queued together give true, true and false, so the last one ends the hold on repaints.
bool QDrawFrame::takePendingShape()
{
    // Slots called directly, not through the engine operations, counted
    // nothing: the count never goes below zero.
    int pending = m_pendingShapes.load();
    // A failed exchange writes the current count into pending, so the loop tests the fresh value
    // against zero even while another thread is adding to it.
    while (pending > 0 && !m_pendingShapes.compare_exchange_weak(pending, pending - 1)) {
    }
    // pending still holds the count from before the subtraction, this shape included, hence more
    // than 1 and not more than 0.
    return pending > 1;
}

void QDrawFrame::OnSendShapeChange(int fileId, const QString& shapeId, bool isDel, const char* shapeData, int length)
{
    // Kept in a local because the pointers handed out below point into it and must last through
    // both calls.
    const QByteArray key = shapeId.toUtf8();
    // The listener hears of a change first and the engine's callback second. Either may be
    // missing, and a deletion passes the key without data.
    const Callbacks c = callbacks();
    if (!isDel) {
        if (m_listener)
            m_listener->OnShapeChanged(fileId, key.constData(), shapeData, length);
        if (c.shapeChanged)
            c.shapeChanged(fileId, key.constData(), shapeData, length, c.context);
    } else {
        if (m_listener)
            m_listener->OnShapeDeleted(fileId, key.constData());
        if (c.shapeDeleted)
            c.shapeDeleted(fileId, key.constData(), c.context);
    }
}

// ---- pages (the document table, page display and transfer are in
// QDrawFrameDocuments.cpp)

void QDrawFrame::OnSendShowPage(int fileId, int page)
{
    if (m_listener)
        m_listener->OnPageShown(fileId, page, true);
    // The listener hears of each turn reported here, the engine in work mode 1 alone, so in
    // another mode a turn made here is not sent on.
    const Callbacks c = callbacks();
    if (c.pageChanged && m_canvas->GetWorkMode() == 1)
        c.pageChanged(fileId, page, c.context);
}

// ---- Qt overrides

void QDrawFrame::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        LeftTriggered();
    else if (event->key() == Qt::Key_Right)
        RightTriggered();
    // The base class ignores the key, so it travels on to the parent widget even after it has
    // turned a page.
    QWidget::keyReleaseEvent(event);
}

void QDrawFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The page is offered 20 pixels less than the scroll area's width and 10 less than its height,
    // which leaves a margin around it.
    m_canvas->FitPage(m_scrollArea->width() - 20, m_scrollArea->height() - 10);
    // At a scale of 1 the button is 30 pixels square and ends 15 pixels from the right edge: it
    // starts at width - 45.
    m_overlayFullScreenButton->setGeometry(width() - scaled(45), scaled(10), scaled(30), scaled(30));
    // top is the gap above the flash control, bottom the total taken off the height. With the
    // full-screen button hidden, 1 and 2 leave a border of one pixel. With the button shown and 30
    // pixels high they are 43 and 45, so the control starts below the button and ends 2 pixels
    // above the lower edge.
    const int top = m_fullScreenButtonHidden ? 1 : m_overlayFullScreenButton->height() + 13;
    const int bottom = m_fullScreenButtonHidden ? 2 : 15 + m_overlayFullScreenButton->height();
    m_flash->setGeometry(1, top, width() - 2, height() - bottom);
}

// Nothing is drawn here: with autoFillBackground set, Qt has filled the window colour before this
// is called.
void QDrawFrame::paintEvent(QPaintEvent*)
{
}

bool QDrawFrame::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}
