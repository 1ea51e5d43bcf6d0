/*
 * Shows a modal form for proxy settings, filled from the stored configuration and written back
 * only on confirm. The constructor builds the controls, connects them and then loads the stored
 * values, so that the load itself drives the enabling of the fields through the type list's
 * signal. Confirming applies the values, stores them and ends the dialog's loop with 1, while
 * cancelling or closing ends it with 0 and writes nothing. The labels are painted rather than
 * being widgets, so painting and layout have to agree on the same offsets and on the extra width
 * that long label texts need.
 */
#include "NetWorkSettingWidget.h"

#include "Application.h"
#include "Utilities.h"
#include "gui/LngTexts.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tllineedit.h"
#include "video/NoFocusFrameDelegate.h"
#include "video/SettingsLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

QString group()
{
    return QStringLiteral("networkSettingInfo");
}

// Returns defaultValue when the key has no entry; without one given, that is an invalid QVariant,
// which converts to an empty string or false.
QVariant stored(const char* key, const QVariant& defaultValue = QVariant())
{
    return Utilities::GetConfigValue(group(), QString::fromLatin1(key), defaultValue);
}

void store(const char* key, const QVariant& value)
{
    Utilities::SetConfigValue(group(), QString::fromLatin1(key), value);
}

TLButtonStyle confirmButtonStyle()
{
    const QColor normal(42, 178, 241);
    const QColor pressed(9, 159, 229);
    const TLStateColors faces(normal, pressed, pressed, pressed, QColor(213, 221, 227));
    const TLStateColors texts(Qt::white, Qt::white, Qt::white, Qt::white, QColor(132, 142, 160));
    return TLButtonStyle(faces, texts, TLFontStyle(12, false, false, false), Qt::transparent, 2, 0, Qt::transparent,
                         TLStatePixmaps());
}

// The indicator pictures are added only when a file was found, so that the sheet never holds a
// rule with an empty url.
QString checkBoxSheet()
{
    QString sheet = QStringLiteral("QCheckBox{color:#333333;}QCheckBox::disabled{color:gray;}"
                                   "QCheckBox::indicator{width:20px;height:20px;}");
    const QString checked = SettingsLook::pictureFile(QStringLiteral("#checkbox_checked"));
    const QString unchecked = SettingsLook::pictureFile(QStringLiteral("#checkbox_normal"));
    if (!checked.isEmpty())
        sheet += QStringLiteral("QCheckBox::indicator:checked{image:url(%1);}").arg(checked);
    if (!unchecked.isEmpty())
        sheet += QStringLiteral("QCheckBox::indicator:unchecked{image:url(%1);}").arg(unchecked);
    return sheet;
}

} // namespace

NetWorkSettingWidget::NetWorkSettingWidget(QWidget* parent)
    : GeneralDialog(LngTexts::lng__ixomeeting_networksetting, TLWidgetStyle(Qt::white, 0, 0, Qt::transparent), true,
                    parent)
    , m_typeList(new QComboBox(this))
    , m_host(makeField())
    , m_port(makeField())
    , m_user(makeField())
    , m_password(makeField())
    , m_auto(new QCheckBox(LngTexts::lng_networkwidget_set, this))
    , m_sure(makeButton(LngTexts::lng_ixomeeting_pushbutton_sure))
    , m_cancel(makeButton(LngTexts::lng_ixomeeting_pushbutton_cancel))
{
    // A window of its own even when a parent is given, as the callers expect.
    setWindowFlags(windowFlags() | Qt::Window);
    // The position in this list is the number stored as "agenttype" and passed on as the proxy
    // type, so reordering the entries would change the meaning of settings already stored. Adding
    // the items moves the current index from -1 to 0 before the signal is connected.
    m_typeList->addItems({LngTexts::lng_ixomeeting_loginsetting_noagent, LngTexts::lng_ixomeeting_loginsetting_httpagent,
                          LngTexts::lng_ixomeeting_loginsetting_socksagent});
    m_typeList->setItemDelegate(new NoFocusFrameDelegate(m_typeList));
    m_typeList->setStyleSheet(SettingsLook::comboBoxSheet(12, QStringLiteral("9em")));
    m_auto->setStyleSheet(checkBoxSheet());
    m_password->setEchoMode(QLineEdit::Password);
    // Limits typing to digits. An empty field can still be confirmed and then counts as port 0.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), m_port));
    const int m = shadowMargin();
    // Both sizes are for the area inside the shadow, which adds its margin on each side. The width
    // is fixed here once, from the label texts and font at construction.
    setFixedSize(240 + labelRoom() + 2 * m, 310 + titleHeight() + 2 * m);
    setModal(true);

    connect(m_sure, &TLButton::clicked, this, &NetWorkSettingWidget::clickSure);
    connect(m_cancel, &TLButton::clicked, this, &NetWorkSettingWidget::clickCanncel);
    // Closing the dialog by its frame takes the cancel path, so the loop ends with 0 in that case
    // too.
    connect(this, qOverload<bool>(&GeneralDialog::close), this, &NetWorkSettingWidget::clickCanncel);
    connect(m_typeList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &NetWorkSettingWidget::agentIndexChanged);
    // The list already stands at 0, and setting it to 0 again emits nothing, so the fields are
    // disabled by hand. This has to come before loadStored(), which may enable them again.
    for (TLLineEdit* field : {m_host, m_port, m_user, m_password})
        field->setDisabled(true);
    loadStored();
}

TLLineEdit* NetWorkSettingWidget::makeField()
{
    return new TLLineEdit(this, lineEditStyle(QStringLiteral("#networksetting.lineedit")));
}

TLButton* NetWorkSettingWidget::makeButton(const QString& text)
{
    return new TLButton(this, confirmButtonStyle(), text);
}

// With type 0 the form keeps its blank, disabled fields. Any other valid type changes the list's
// index, and the connected agentIndexChanged() then enables the fields before they are filled.
void NetWorkSettingWidget::loadStored()
{
    const int type = stored("agenttype", 0).toInt();
    if (type == 0)
        return;
    m_typeList->setCurrentIndex(type);
    m_host->setText(stored("webip").toString());
    m_port->setText(stored("webport").toString());
    m_user->setText(stored("username").toString());
    m_password->setText(readProxyPassword());
    m_auto->setChecked(stored("autosetting").toBool());
}

// Gives the pixels by which the widest label exceeds its place, keeping a gap of 10 before the
// field: a widest text of 60 gives 60 + 10 - 55 = 15, and one of 45 or less gives 0. The
// constructor, painting and layout all use it, so the three stay in step.
int NetWorkSettingWidget::labelRoom() const
{
    // The fields start 55 pixels right of the labels; longer label texts of
    // a language push them, and the dialog grows by as much.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString* text : {&LngTexts::lng_ixomeeting_loginsetting_agent, &LngTexts::lng_ixomeeting_loginsetting_ip,
                                &LngTexts::lng_ixoeeting_loginsetting_port, &LngTexts::lng_ixomeeting_loginsetting_name,
                                &LngTexts::lng_ixomeeting_loginsetting_password})
        widest = qMax(widest, metrics.horizontalAdvance(*text));
    return qMax(0, widest + 10 - 55);
}

void NetWorkSettingWidget::agentIndexChanged(int index)
{
    for (TLLineEdit* field : {m_host, m_port, m_user, m_password})
        field->setDisabled(index == 0);
}

// Reads each value once, so that the same ones are applied and stored; a port typed as "080"
// becomes 80 in both places. The password goes through writeProxyPassword() instead of store(),
// matching readProxyPassword() on loading.
void NetWorkSettingWidget::clickSure(bool)
{
    const bool automatic = m_auto->isChecked();
    const int type = m_typeList->currentIndex();
    const QString host = m_host->text();
    const int port = m_port->text().toInt(); // no digits: 0
    const QString user = m_user->text();
    const QString password = m_password->text();
    applyNetworkProxy(type, host, port, user, password);
    store("autosetting", automatic);
    store("agenttype", type);
    store("webip", host);
    store("webport", port);
    store("username", user);
    writeProxyPassword(password);
    hide();
    exitLoop(1);
}

void NetWorkSettingWidget::clickCanncel(bool)
{
    hide();
    exitLoop(0);
}

void NetWorkSettingWidget::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    const int m = shadowMargin();
    const int t = titleHeight();
    painter.fillRect(QRect(m, m + t, width() - 2 * m, height() - 2 * m - t), Qt::white);
    painter.setPen(QColor(51, 51, 51));
    const int top = m + t + 32;
    const int room = labelRoom();
    // Captures the painter and offsets by reference; dy is the row's distance from the first
    // label, in the same steps of 40 that resizeEvent() uses for the fields.
    const auto label = [&](int dy, int width, const QString& text) {
        painter.drawText(QRect(m + 10, top + dy, width + room, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    label(0, 30, LngTexts::lng_ixomeeting_loginsetting_agent);
    label(40, 30, LngTexts::lng_ixomeeting_loginsetting_ip);
    label(80, 30, LngTexts::lng_ixoeeting_loginsetting_port);
    label(120, 60, LngTexts::lng_ixomeeting_loginsetting_name);
    label(160, 60, LngTexts::lng_ixomeeting_loginsetting_password);
}

void NetWorkSettingWidget::resizeEvent(QResizeEvent* event)
{
    GeneralDialog::resizeEvent(event);
    const int m = shadowMargin();
    const int w = width();
    const int h = height();
    const int f = m + titleHeight() + 25;
    const int x = m + 65 + labelRoom();
    // The field ends one margin short of the inner right edge. As the window is wider by
    // labelRoom() too, that term cancels out: with a margin of 5 and room of 15, the width is 265
    // - 15 - 65 - 15 = 170, the same as with no room.
    const int fieldWidth = w - 3 * m - 65 - labelRoom();
    m_typeList->setGeometry(x, f, fieldWidth, 30);
    m_host->setGeometry(x, f + 40, fieldWidth, 30);
    m_port->setGeometry(x, f + 80, fieldWidth, 30);
    m_user->setGeometry(x, f + 120, fieldWidth, 30);
    m_password->setGeometry(x, f + 160, fieldWidth, 30);
    m_auto->setGeometry(m + 10, f + 200, w - 3 * m - 65, 30);
    m_sure->setGeometry(30, h - m - 44, 70, 30);
    m_cancel->setGeometry(w - 100, h - m - 44, 70, 30);
}
