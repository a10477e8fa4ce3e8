#include "main/MainWindow.h"

#include "main/DocumentWidget.h"
#include "model/Document.h"
#include "util/Assert.h"
#include "util/Signals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

namespace Kavoline {

namespace {

// A tab text is shown literally: "&" in a file name is no mnemonic.
QString tabText(const Document* document)
{
    QString text = document->getDisplayTitle();
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

} // namespace

MainWindow::MainWindow()
{
    m_tabContainer = new QTabWidget;
    m_tabContainer->setTabsClosable(true);
    setCentralWidget(m_tabContainer);

    createStatusBar();

    KAVOLINE_ASSERT(connect(m_tabContainer, &QTabWidget::currentChanged, this, &MainWindow::onCurrentTabChanged));
    KAVOLINE_ASSERT(connect(m_tabContainer, &QTabWidget::tabCloseRequested, this, &MainWindow::onTabCloseRequested));

    m_cursorConnection =
        Signals::instance().cursorMoved.connect([this](const QPointF& scenePos) { onCursorMoved(scenePos); });
}

MainWindow::~MainWindow()
{
    // The tab widget outlives this part of the window and reports its pages
    // going away; nothing here may hear of it any more.
    disconnect(m_tabContainer, nullptr, this, nullptr);
}

void MainWindow::createStatusBar()
{
    m_cursorLabel = new QLabel(this);
    m_cursorLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_cursorLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    statusBar()->addPermanentWidget(m_cursorLabel, 0);
    m_cursorLabel->setMinimumWidth(120);
    onCursorMoved(QPointF(0, 0));
    showStatusMessage(tr("Ready"), 0);
}

void MainWindow::addDocument(Document* document)
{
    KAVOLINE_ASSERT(!m_doc2widget.contains(document));
    auto* page = new DocumentWidget(document);
    // The first tab becomes current while it is added, and the application
    // asks for its page at once: the page must be known before the tab exists.
    m_doc2widget.insert(document, page);
    m_tabContainer->addTab(page, tabText(document));
    setCurrentDocument(document);
}

void MainWindow::removeDocument(Document* document)
{
    const int index = indexOf(document);
    if (index < 0)
        return;
    DocumentWidget* page = m_doc2widget.value(document);
    // Where the keys go in this window: while the question about the closing
    // page is up, or has just gone, the application's focus is elsewhere,
    // but the window still has its own.
    const QWidget* focus = focusWidget();
    const bool pageHadFocus = focus && (focus == page || page->isAncestorOf(focus));
    // Removing the current tab selects another one (or none), and the
    // application follows it before this returns.
    m_tabContainer->removeTab(index);
    delete m_doc2widget.take(document);
    // As at a switch of tabs, the page now in front takes the keys that went
    // to the page that closed, rather than the tab bar.
    if (pageHadFocus && m_tabContainer->currentWidget())
        m_tabContainer->currentWidget()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setCurrentDocument(Document* document)
{
    KAVOLINE_ASSERT(m_doc2widget.contains(document));
    m_tabContainer->setCurrentWidget(m_doc2widget.value(document));
}

void MainWindow::updateDocumentTab(Document* document)
{
    const int index = indexOf(document);
    if (index >= 0)
        m_tabContainer->setTabText(index, tabText(document));
}

void MainWindow::showStatusMessage(const QString& text, int timeout)
{
    statusBar()->showMessage(text, timeout);
}

void MainWindow::onCursorMoved(const QPointF& scenePos)
{
    const QString text = QStringLiteral("pos: (%1, %2)").arg(scenePos.x(), 0, 'g').arg(scenePos.y(), 0, 'g');
    if (text == m_cursorLabel->text())
        return;
    m_cursorLabel->setText(text);
    // The label keeps a fixed size, which it only ever widens: a label whose
    // size may change makes every new text lay out the whole window again,
    // and the text changes on every mouse move.
    const QSize hint = m_cursorLabel->sizeHint();
    const bool fits = m_cursorLabel->minimumSize() == m_cursorLabel->maximumSize()
                      && hint.width() <= m_cursorLabel->maximumWidth()
                      && hint.height() == m_cursorLabel->maximumHeight();
    if (!fits)
        m_cursorLabel->setFixedSize(std::max(hint.width(), m_cursorLabel->minimumWidth()), hint.height());
}

Document* MainWindow::documentAt(int index) const
{
    if (index < 0)
        return nullptr;
    const auto* page = dynamic_cast<const DocumentWidget*>(m_tabContainer->widget(index));
    return page ? page->getDocument() : nullptr;
}

int MainWindow::indexOf(Document* document) const
{
    DocumentWidget* page = m_doc2widget.value(document);
    return page ? m_tabContainer->indexOf(page) : -1;
}

void MainWindow::onCurrentTabChanged(int index)
{
    Q_EMIT currentDocumentChanged(documentAt(index));
}

void MainWindow::onTabCloseRequested(int index)
{
    Q_EMIT documentCloseRequested(documentAt(index));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    Q_EMIT closing();
    event->accept();
}

} // namespace Kavoline
