/*
 * Sets up a fixed-size modal window around one caption editor and gives it a single exit: the
 * editor's cancelClicked emits close, and close runs closeClicked, which hides and deletes the
 * dialog.
 */
#include "bannerDialog.h"

#include "AppAccessors.h"
#include "gui/LngTexts.h"
#include "video/SettingsLook.h"
#include "video/bannerWidget.h"

#include <QPainter>

bannerDialog::bannerDialog(uint userId, int index, QWidget*)
    : GeneralDialog(LngTexts::lng_banner_banner, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent), true,
                    nullptr)
    , m_editor(new bannerWidget(this))
{
    init(userId, index);
}

bannerDialog::bannerDialog(int index, QWidget* parent)
    : bannerDialog(uint(getMyUserId()), index, parent)
{
}

void bannerDialog::init(uint userId, int index)
{
    setFixedSize(SettingsLook::scaled(600), SettingsLook::scaled(450));
    setModal(true);
    // The target must be set first, because loadBanner picks the record by its index.
    m_editor->setTarget(userId, index);
    m_editor->loadBanner();
    m_editor->initLayout();
    m_editor->show();
    // init is a public slot, and the unique flag keeps a repeated call from connecting
    // closeClicked twice.
    connect(this, qOverload<bool>(&GeneralDialog::close), this, &bannerDialog::closeClicked, Qt::UniqueConnection);
    connect(m_editor, &bannerWidget::cancelClicked, this, [this] { emit close(false); });
    setTitleFontSize(SettingsLook::scaled(15));
    setTitleHeight(SettingsLook::scaled(50));
    setTitleIndent(SettingsLook::scaled(20));
}

void bannerDialog::closeClicked(bool)
{
    hide();
    // Deletion waits for the event loop, so the signal emission that led here can still finish on
    // a live object.
    deleteLater();
}

void bannerDialog::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    const int m = shadowMargin();
    painter.fillRect(QRect(m, m + titleHeight(), width() - 2 * m, height() - 2 * m - titleHeight()), Qt::white);
}
