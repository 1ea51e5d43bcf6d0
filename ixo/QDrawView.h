#pragma once

#include "ShapeArrivals.h"
#include "UndoStack.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QSet>
#include <QWidget>

#include <memory>

class HwHandler;
class PdfRenderer;
class QDrawBase;
class QDrawFrame;
class QText;
class QTextEdit;

using ShapeMap = QMap<QString, QDrawBase*>;

// The drawing canvas: the current page of the current document on a white
// sheet (a PDF page, a picture or a notice) with every attendee's shapes of
// that page on top. Turns mouse and pen input into shapes, hands each new
// shape to the frame for the engine, applies the shapes other clients send,
// keeps one undo history per page and zooms. GUI thread only.
class QDrawView : public QWidget
{
    Q_OBJECT

public:
    QDrawView(QDrawFrame* frame, QWidget* parent);
    ~QDrawView() override;

    // Tools of OnTool.
    enum Tool
    {
        ToolLine = 1,
        ToolArrow = 2,
        ToolPen = 3,
        ToolRectangle = 4,
        ToolSolidRectangle = 5,
        ToolEllipse = 6,
        ToolSolidEllipse = 7,
        ToolText = 8,
        ToolSelect = 9,
        ToolErase = 10,
    };

    void SetWorkMode(int mode);
    int GetWorkMode() const { return m_workMode; }
    int CurrentDocument() const { return m_documentId; }
    int CurrentPage() const { return m_page; }
    void SetPage(int documentId, int page);
    void SetPageFile(int documentId, int page, const QString& path);
    QString GetPageFile(int documentId, int page);
    void RemovePage(qint64 pageKey);
    void SetPageError(int, int, int code, const QString& text);
    void ZoomIn();
    void ZoomOut();
    void SetLineWidth(int width);
    void SetAlpha(int alpha);
    void SetColor(QColor& colour);
    void SetFontSize(int size);
    void RefreshPage();
    void FitPage(int width, int height);
    void ResizePage(int width, int height);

    void SetUserName(const QString& name) { m_userName = name; }
    QString UserName() const { return m_userName; }
    void SetUserID(int id) { m_userId = id; }
    int UserID() const { return m_userId; }
    int zoom() const { return m_zoom; }
    QDrawFrame* frame() const { return m_frame; }
    QDrawBase* currentTool() const { return m_tool; }
    HwHandler* penBridge() const { return m_pen.get(); }

    // The most shapes one page keeps. Past it each new shape (from this
    // canvas or another client) takes the place of the page's hidden
    // shapes, then of its oldest, in the order of ShapeArrivals, so drawing
    // goes on and every client keeps the same newest shapes.
    static constexpr int kMaxShapesPerPage = 20000;

    ShapeMap& PageShapes(qint64 pageKey);
    // Makes room on the page for a shape of that key: when the key is new
    // and the page full, the shape that gives way first goes. The first time
    // a page gives way is logged.
    void MakeRoom(qint64 pageKey, const QString& key);
    // Shows or hides a shape of the page it belongs to.
    void ShowShape(QDrawBase* shape, bool shown);
    UndoStack& PageUndo(qint64 pageKey);
    qint64 currentPageKey() const;

    // Hands one change to the frame, which relays it to the engine.
    void SendChange(const QString& key, bool remove, const char* data, int length);
    // Writes a shape's message and sends it; false when it wrote nothing.
    bool SendSerialized(QDrawBase* shape);
    // The tool shape: its message is sent (true), or it wrote none.
    bool SendShape(QDrawBase* shape);

    // The inline text editor of the text tool, made on first use.
    QTextEdit* textEditor();
    void setTextEditorOwner(QText* owner);

    // What the canvas shows, for its owner and for checks.
    bool noticeShown() const { return m_notice; }
    QString noticeText() const { return m_noticeText; }
    const QImage& background() const { return m_background; }
    PdfRenderer* pdfRenderer() const { return m_pdf.get(); }
    QSize fittedSize() const { return QSize(m_fittedWidth, m_fittedHeight); }

    static bool isAudioOrVideo(const QString& path);

    // While held, received shapes mark the canvas for repainting instead of
    // asking for a paint each; releasing asks for one paint. The frame holds
    // it while more engine shapes are queued, so a burst paints once.
    void holdRepaints(bool hold);

public slots:
    void OnParse(int documentId, const QString& key, bool remove, const QByteArray& data);
    void OnTool(int tool);
    void eraseAll(bool = false);
    void OnUndo(bool = false);

signals:
    void signal_fullScreen(bool full);
    void signal_dragenter(QDragEnterEvent* event);
    void signal_dropDataWidget();
    void signal_dragDataWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool toolIsText() const;
    void repaintFor(int documentId);
    bool acceptsPresses() const;
    void storeSentTool();
    void clearBackground();
    QSize loadPageFile(const QString& path);
    void showNotice(const char* textKey);
    QSize currentPageSize() const;
    void resizeToZoom();
    static QDrawBase* createShape(int type, QDrawView* canvas, qint64 pageKey);

    QString m_userName;
    int m_workMode = 0;
    int m_fittedWidth = 0;
    int m_fittedHeight = 0;
    int m_zoom = 100;
    int m_userId = 0;
    QMap<qint64, ShapeMap> m_shapes;
    QMap<qint64, ShapeArrivals> m_arrivals;
    QSet<qint64> m_fullPagesLogged;
    QDrawBase* m_tool = nullptr;
    bool m_drawing = false;
    int m_page = 1;
    int m_documentId = 0;
    QImage m_picture;
    QImage m_background;
    std::unique_ptr<PdfRenderer> m_pdf;
    QHash<qint64, QString> m_pageFiles;
    QDrawFrame* m_frame;
    QHash<int, QSize> m_pageSizes;
    bool m_notice = false;
    QString m_noticeText;
    QMap<qint64, UndoStack> m_undo;
    QPoint m_pressPosition;
    QObject* m_dragMarker = nullptr;
    std::unique_ptr<HwHandler> m_pen;
    QPointer<QTextEdit> m_textEditor;
    QPointer<QText> m_editorOwner;
    bool m_holdRepaints = false;
    bool m_repaintHeld = false;
};
