#pragma once

#include "PdfDocument.h"

#include <memory>

namespace Poppler {
class Document;
class Page;
}

// A PDF document read and rendered by poppler; built into the PDF plugin.
class PopplerDocument : public PdfDocument
{
public:
    PopplerDocument();
    ~PopplerDocument() override;

    LoadResult load(const QString& file) override;
    int pageCount() const override;
    bool loadPage(int page) override;
    QSizeF pageSize() const override;
    QImage render(double xres, double yres, int width, int height) const override;

private:
    std::unique_ptr<Poppler::Document> m_document;
    std::unique_ptr<Poppler::Page> m_page;
};
