#include "FunctionMenu.h"

#include "AppAccessors.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"

FunctionMenu::FunctionMenu(QWidget* parent)
    : AnomalyWidget(parent), m_document(this), m_screen(this), m_web(this), m_media(this)
{
    setArrow(1, 20, 5);
    m_document.setItem(QString(), QString(), LngTexts::lng_bottomarea_sharedoc);
    m_screen.setItem(QString(), QString(), LngTexts::lng_bottomarea_sharescreen);
    m_web.setItem(QString(), QString(), LngTexts::lng_bottomarea_shareweb);
    m_media.setItem(QString(), QString(), LngTexts::lng_bottomarea_sharemedia);
    connect(&m_document, &WidgetItem::signal_click, this, [this] {
        emit signal_click(1);
        close();
    });
    // The screen share takes the whole desktop: the menu goes first.
    connect(&m_screen, &WidgetItem::signal_click, this, [this] {
        close();
        emit signal_click(2);
    });
    connect(&m_web, &WidgetItem::signal_click, this, [this] {
        emit signal_click(4);
        close();
    });
    connect(&m_media, &WidgetItem::signal_click, this, [this] {
        emit signal_click(8);
        close();
    });
}

WidgetItem* FunctionMenu::row(int bit)
{
    switch (bit) {
    case 1: return &m_document;
    case 2: return &m_screen;
    case 4: return &m_web;
    case 8: return &m_media;
    default: return nullptr;
    }
}

void FunctionMenu::setBits(int bits)
{
    IxoMeeting* window = getMainWindow();
    const bool ownWeb = window && window->isOwnWebShare();
    const bool ownMedia = window && window->isOwnMediaShare();
    m_web.setItem(QString(), QString(),
                  ownWeb ? LngTexts::lng_bottomarea_stopshareweb : LngTexts::lng_bottomarea_shareweb);
    m_media.setItem(QString(), QString(),
                    ownMedia ? LngTexts::lng_bottomarea_stopsharemedia : LngTexts::lng_bottomarea_sharemedia);
    int rows = 0;
    for (int bit : {1, 2, 4, 8}) {
        row(bit)->setVisible(bits & bit);
        if (bits & bit)
            ++rows;
    }
    resize(scaledPixels(210), int(rows * 30 * scaleFactor) + 18);
    resizeEvent(nullptr);
}

void FunctionMenu::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    const int rowHeight = scaledPixels(30);
    int y = arrowSide() == 0 ? 13 : 5;
    for (int bit : {1, 2, 4, 8}) {
        WidgetItem* item = row(bit);
        if (item->isHidden())
            continue;
        item->setGeometry(1, y, width() - 2, rowHeight);
        y += rowHeight + 2;
    }
}

void FunctionMenu::showEvent(QShowEvent* event)
{
    resizeEvent(nullptr);
    AnomalyWidget::showEvent(event);
}
