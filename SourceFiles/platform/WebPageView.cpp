/*
 * Builds the page view with the factory exported by the engine library, or a notice widget when no
 * factory is found.
 */
#include "WebPageView.h"

#include "platform/PluginLibrary.h"
#include "platform/WebPageNotice.h"

WebPageView::WebPageView(QWidget* parent) : QWidget(parent) {}

WebPageView* WebPageView::create(QWidget* parent)
{
    using Factory = WebPageView*(QWidget* parent);
    if (Factory* make = PluginLibrary::functionOf<Factory>("talvowebkit", "createWebPageView"))
        return make(parent);
    return new WebPageNotice(parent);
}
