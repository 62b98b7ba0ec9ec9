/*
 * Joins a formatting toolbar to a rich-text editor and keeps the two in step. Toolbar actions
 * change the document through merged formats or a cursor's edit block, and the editor's cursor and
 * format signals lead back to showFormatOfCursor(), which sets the buttons without triggering
 * them. The link and colour panels answer through callbacks, so each callback restores the
 * selection remembered at opening before it applies the result. Edits, unless a given text is just
 * being shown, are reported to the plug-in that the delegate names for this view.
 */
#include "RWStyledTextView.h"

#include "RWLinkPanel.h"

#include "Host/RWAbstractPlugin.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace {

// Hands the link panel's link on to the view that opened the panel.
class LinkPanelCompletion final : public RWLinkPanelDelegate {
public:
    explicit LinkPanelCompletion(std::function<void(const RWLink &)> completed)
        : m_completed(std::move(completed))
    {}
    void panelCompletedWithLink(const RWLink &link) override { m_completed(link); }

private:
    std::function<void(const RWLink &)> m_completed;
};

// The selected paragraphs, whole.
QTextCursor blocksOf(const QTextCursor &selection)
{
    // The result runs forwards even if the author selected backwards, and without a selection it
    // is the cursor's whole paragraph. With paragraphs starting at 0 and 10 and the second ending
    // at 19, a selection from 3 to 14 becomes 0 to 19.
    QTextCursor cursor(selection);
    const int end = selection.selectionEnd();
    cursor.setPosition(selection.selectionStart());
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

RWStyledTextView::RWStyledTextView(QWidget *parent)
    : QWidget(parent)
    , m_textView(new RWStyledTextEditor(this))
    , m_toolBar(new QToolBar(this))
{
    m_textView->setObjectName(QStringLiteral("textView"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_textView);

    auto makeAction = [this](const QString &text, const QString &tip, const QKeySequence &shortcut,
                             bool checkable) {
        auto *action = new QAction(text, this);
        action->setToolTip(tip);
        action->setCheckable(checkable);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // The shortcut works only while the focus is in a widget holding the action or in one
            // of its children, so two such views in one window do not compete for Ctrl+B.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        // The text view is no child of the toolbar, so the action must also belong to this widget
        // for its shortcut to work while typing.
        addAction(action);
        m_toolBar->addAction(action);
        return action;
    };
    m_heading = new QComboBox(m_toolBar);
    m_heading->setObjectName(QStringLiteral("headingBox"));
    // Items are added in order of level, so an item's index equals its level; showFormatOfCursor()
    // relies on this.
    m_heading->addItem(tr("Paragraph"), 0);
    for (int level = 1; level <= 6; ++level)
        m_heading->addItem(tr("Heading %1").arg(level), level);
    m_toolBar->addWidget(m_heading);
    m_bold = makeAction(tr("B"), tr("Bold"), QKeySequence::Bold, true);
    m_italic = makeAction(tr("I"), tr("Italic"), QKeySequence::Italic, true);
    m_underline = makeAction(tr("U"), tr("Underline"), QKeySequence::Underline, true);
    QFont font = m_toolBar->font();
    font.setBold(true);
    m_bold->setFont(font);
    // The one font object is reused, so each trait is switched off before the next button's is
    // set.
    font.setBold(false);
    font.setItalic(true);
    m_italic->setFont(font);
    font.setItalic(false);
    font.setUnderline(true);
    m_underline->setFont(font);
    m_color = makeAction(tr("Colour…"), tr("Text colour"), {}, false);
    m_link = makeAction(tr("Link…"), tr("Link to a page of the site or an address"),
                        QKeySequence(Qt::CTRL | Qt::Key_K), false);
    m_bulletList = makeAction(tr("• List"), tr("Bulleted list"), {}, true);
    m_numberedList = makeAction(tr("1. List"), tr("Numbered list"), {}, true);

    // triggered and activated answer to the user, not to setChecked() or setCurrentIndex(), so
    // showing the cursor's format does not write it back into the text.
    connect(m_bold, &QAction::triggered, this, &RWStyledTextView::setBold);
    connect(m_italic, &QAction::triggered, this, &RWStyledTextView::setItalic);
    connect(m_underline, &QAction::triggered, this, &RWStyledTextView::setUnderline);
    connect(m_color, &QAction::triggered, this, &RWStyledTextView::showColorPanel);
    connect(m_link, &QAction::triggered, this, &RWStyledTextView::showLinkPanel);
    connect(m_bulletList, &QAction::triggered, this, [this] { toggleList(QTextListFormat::ListDisc); });
    connect(m_numberedList, &QAction::triggered, this, [this] { toggleList(QTextListFormat::ListDecimal); });
    connect(m_heading, &QComboBox::activated, this,
            [this](int index) { setHeadingLevel(m_heading->itemData(index).toInt()); });
    connect(m_textView, &QTextEdit::currentCharFormatChanged, this, [this] { showFormatOfCursor(); });
    connect(m_textView, &QTextEdit::cursorPositionChanged, this, [this] { showFormatOfCursor(); });
    connect(m_textView, &RWStyledTextEditor::attributedStringChanged, this,
            &RWStyledTextView::attributedStringChanged);
    connect(m_textView, &QTextEdit::textChanged, this, [this] {
        // The author's edits change the plug-in's page.
        if (m_textView->isShowingGivenText())
            return;
        const std::shared_ptr<RWAbstractPlugin> owner = delegate();
        // Without a delegate, or when it names no plug-in for this view, the edit stays in the
        // text and nobody is told.
        if (const std::shared_ptr<RWAbstractPlugin> plugin =
                owner ? owner->pluginForStyledTextView(this) : nullptr)
            plugin->broadcastPluginChanged();
    });
    setFocusProxy(m_textView);
}

RWStyledTextView::~RWStyledTextView() = default;

void RWStyledTextView::mergeFormat(const QTextCharFormat &format)
{
    // Without a selection the format applies to what is typed next.
    m_textView->mergeCurrentCharFormat(format);
}

void RWStyledTextView::setBold(bool bold)
{
    // Only the property set here is merged, so the text keeps its other traits; the other setters
    // work the same way.
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void RWStyledTextView::setItalic(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    mergeFormat(format);
}

void RWStyledTextView::setUnderline(bool underline)
{
    QTextCharFormat format;
    format.setFontUnderline(underline);
    mergeFormat(format);
}

void RWStyledTextView::setTextColor(const QColor &color)
{
    // An invalid colour leaves the text as it is.
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    mergeFormat(format);
}

// The list at the cursor decides among three cases: the same style takes the selected paragraphs
// out of their lists, another style converts the list, and no list starts one from the selection.
void RWStyledTextView::toggleList(QTextListFormat::Style style)
{
    QTextCursor cursor = m_textView->textCursor();
    QTextList *list = cursor.currentList();
    // The edit block makes all the changes below a single undo step.
    cursor.beginEditBlock();
    if (list && list->format().style() == style) {
        const QTextCursor blocks = blocksOf(cursor);
        const QTextBlock last = blocks.document()->findBlock(blocks.selectionEnd());
        for (QTextBlock block = blocks.document()->findBlock(blocks.selectionStart()); block.isValid();
             block = block.next()) {
            // Each paragraph is asked for its own list, so a selection that spans several lists,
            // or plain paragraphs between them, is handled too.
            if (QTextList *own = block.textList()) {
                own->remove(block);
                QTextCursor at(block);
                // The format is read after the removal: one read earlier would still name the list
                // and put the paragraph back into it. The indent is then cleared, because leaving
                // a list otherwise keeps the list's indentation.
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                at.setBlockFormat(format);
            }
            if (block == last)
                break;
        }
    } else if (list) {
        // The style belongs to the list as a whole, so items outside the selection change with it.
        QTextListFormat format = list->format();
        format.setStyle(style);
        list->setFormat(format);
    } else {
        cursor.createList(style);
    }
    cursor.endEditBlock();
    // A click has already flipped the checkable button, so the buttons are set again from what the
    // text now holds.
    showFormatOfCursor();
}

void RWStyledTextView::setHeadingLevel(int level)
{
    // Level 0 is a plain paragraph; values outside 0 to 6 are pulled to the nearer end.
    level = qBound(0, level, 6);
    QTextCursor cursor = blocksOf(m_textView->textCursor());
    cursor.beginEditBlock();
    QTextBlockFormat block;
    block.setHeadingLevel(level);
    // Merging leaves the paragraphs' other properties, such as alignment and list membership, in
    // place.
    cursor.mergeBlockFormat(block);
    QTextCharFormat format;
    format.setFontWeight(level ? QFont::Bold : QFont::Normal);
    // The adjustment is in steps above the normal size: level 1 gives 3, level 2 gives 2, level 3
    // gives 1, and levels 4 to 6 give 0, so those stand out by weight alone. Going back to a
    // paragraph resets both size and weight, which also removes bold set by hand.
    format.setProperty(QTextFormat::FontSizeAdjustment, level ? qMax(4 - level, 0) : 0);
    cursor.mergeCharFormat(format);
    // An empty paragraph has no characters to carry the format, so it is also set for what is
    // typed next.
    m_textView->mergeCurrentCharFormat(format);
    cursor.endEditBlock();
    showFormatOfCursor();
}

// Finds the range a link action applies to. A selection is taken as it stands; otherwise the range
// starts at the link fragment holding the cursor and grows to the right. Without a link the cursor
// comes back with no selection, which callers test for.
QTextCursor RWStyledTextView::linkExtent(QTextCursor cursor) const
{
    if (cursor.hasSelection())
        return cursor;
    const int position = cursor.position();
    const QTextBlock block = cursor.block();
    int start = -1;
    int end = -1;
    QString href;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const int from = fragment.position();
        const int to = from + fragment.length();
        // Fragments split wherever the format changes. For a link from 5 to 9 whose letters from 7
        // on are bold, a cursor at 6 finds the fragment 5 to 7, then adds 7 to 9, because it
        // adjoins and has the same address.
        if (start >= 0 && format.isAnchor() && format.anchorHref() == href && from == end) {
            end = to; // the link goes on in another format
            continue;
        }
        if (start >= 0)
            break;
        // The cursor inside the link or right behind its last letter.
        if (format.isAnchor() && position > from && position <= to) {
            start = from;
            end = to;
            href = format.anchorHref();
        }
    }
    if (start < 0)
        return cursor;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

QString RWStyledTextView::linkAtCursor() const
{
    const QTextCursor extent = linkExtent(m_textView->textCursor());
    if (!extent.hasSelection())
        return {};
    QTextCursor probe(m_textView->document());
    // charFormat() looks at the character before the position, so one past the start reads the
    // first character: a range from 5 to 9 is probed at 6. In a selection, that first character
    // alone decides which link is shown.
    probe.setPosition(extent.selectionStart() + 1);
    const QTextCharFormat format = probe.charFormat();
    return format.isAnchor() ? format.anchorHref() : QString();
}

void RWStyledTextView::showLinkPanel()
{
    // While a panel is open, another request does nothing, so its delegate is not replaced under
    // it.
    if (m_linkPanel)
        return;
    const std::shared_ptr<RWAbstractPlugin> owner = delegate();
    const std::shared_ptr<RWAbstractPlugin> plugin = owner ? owner->pluginForStyledTextView(this) : nullptr;
    // The panel takes the focus: its link goes where the selection is now.
    const QTextCursor selection = m_textView->textCursor();
    // The panel refers to its delegate weakly, so this member must keep the object alive until the
    // panel answers.
    m_linkDelegate = std::make_shared<LinkPanelCompletion>([this, selection](const RWLink &link) {
        m_textView->setTextCursor(selection);
        applyLink(link);
    });
    RWLink link(linkAtCursor(), false);
    // The selected text is the link's name; it is empty without a selection, even when the cursor
    // stands in a link.
    link.setName(m_textView->textCursor().selectedText());
    m_linkPanel = RWLinkPanel::panelWithDelegate(m_linkDelegate, plugin);
    m_linkPanel->presentPanelWithLink(link, nullptr);
}

// Sets, changes or removes a link over the range linkExtent() gives. An address that is empty
// after trimming removes it.
void RWStyledTextView::applyLink(const RWLink &link)
{
    QTextCursor cursor = linkExtent(m_textView->textCursor());
    const QString href = link.href().trimmed();
    cursor.beginEditBlock();
    // The pieces are collected first and changed afterwards, since changing formats can split or
    // join the fragments being walked.
    if (href.isEmpty()) {
        // Unlink, fragment by fragment, so bold and italic stay.
        QList<std::tuple<int, int, QTextCharFormat>> pieces;
        const int from = cursor.selectionStart();
        const int to = cursor.selectionEnd();
        for (QTextBlock block = m_textView->document()->findBlock(from);
             block.isValid() && block.position() < to; block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Fragments are cut to the range: for a range from 3 to 8, a link fragment from 5
                // to 12 gives the piece 5 to 8, and the rest stays linked.
                const int start = qMax(from, fragment.position());
                const int end = qMin(to, fragment.position() + fragment.length());
                if (start < end && fragment.charFormat().isAnchor())
                    pieces.append({start, end, RWStyledTextEditor::withoutLink(fragment.charFormat())});
            }
        }
        for (const auto &[start, end, format] : pieces) {
            QTextCursor piece(m_textView->document());
            piece.setPosition(start);
            piece.setPosition(end, QTextCursor::KeepAnchor);
            piece.setCharFormat(format);
        }
    } else {
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(href);
        format.setFontUnderline(true);
        // This colour and the underline are the look that withoutLink() takes off again.
        format.setForeground(palette().link());
        if (cursor.hasSelection()) {
            cursor.mergeCharFormat(format);
        } else {
            // With nothing to turn into a link, new text is inserted: the link's name, or its
            // address when the name is empty. It starts from the format at the cursor, so it stays
            // bold within bold text.
            QTextCharFormat inserted = cursor.charFormat();
            inserted.merge(format);
            cursor.insertText(link.name().isEmpty() ? href : link.name(), inserted);
        }
    }
    cursor.endEditBlock();
    // With a selection left, the next key would replace the linked text, and leaveLinkAtItsEnd()
    // would not act, since it passes over selections.
    cursor.clearSelection();
    m_textView->setTextCursor(cursor);
}

void RWStyledTextView::showColorPanel()
{
    if (m_colorPanel)
        return;
    const QTextCharFormat current = m_textView->currentCharFormat();
    // The dialog starts from the text's own colour if one is set, else from the palette's text
    // colour, which is what the author sees.
    auto *panel =
        new QColorDialog(current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color()
                                                                           : palette().color(QPalette::Text),
                         this);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    const QTextCursor selection = m_textView->textCursor();
    // colorSelected comes only when the dialog is accepted, so cancelling leaves the text and the
    // selection alone.
    connect(panel, &QColorDialog::colorSelected, this, [this, selection](const QColor &color) {
        m_textView->setTextCursor(selection);
        setTextColor(color);
    });
    m_colorPanel = panel;
    panel->open();
}

void RWStyledTextView::showFormatOfCursor()
{
    const QTextCharFormat format = m_textView->currentCharFormat();
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    // Links are underlined by their look, so the button stays off inside them.
    m_underline->setChecked(format.fontUnderline() && !format.isAnchor());
    const QTextList *list = m_textView->textCursor().currentList();
    // Lists of another style, such as circles or letters, leave both buttons off.
    const QTextListFormat::Style style = list ? list->format().style() : QTextListFormat::ListStyleUndefined;
    m_bulletList->setChecked(list && style == QTextListFormat::ListDisc);
    m_numberedList->setChecked(list && style == QTextListFormat::ListDecimal);
    const QSignalBlocker blocker(m_heading);
    m_heading->setCurrentIndex(qBound(0, m_textView->textCursor().blockFormat().headingLevel(), 6));
}
