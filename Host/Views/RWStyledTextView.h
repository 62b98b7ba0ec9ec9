#pragma once
// The host's styled-text editor: a tool bar for what styled text on a web page can carry
// (bold, italic, underline, text colour, links through the host's link panel, lists,
// headings) over a rich-text view that takes pasted and dropped pictures. Its delegate, the
// plug-in, is asked which plug-in serves the view (pluginForStyledTextView:): that plug-in's
// page is marked changed at each edit, and the link panel offers its site.

#include "RWLinkPanel.h"
#include "RWStyledTextEditor.h"

#include "Host/RWLink.h"

#include <QColorDialog>
#include <QPointer>
#include <QTextCursor>
#include <QTextListFormat>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QToolBar;
class RWAbstractPlugin;

class RWStyledTextView final : public QWidget {
    Q_OBJECT
    // The text of the text view, so that a form can bind the editor itself.
    Q_PROPERTY(StyledText attributedString READ attributedString WRITE setAttributedString NOTIFY
                   attributedStringChanged USER true)
public:
    explicit RWStyledTextView(QWidget *parent = nullptr);
    ~RWStyledTextView() override;

    RWStyledTextEditor *textView() const { return m_textView; }
    StyledText attributedString() const { return m_textView->attributedString(); }
    void setAttributedString(const StyledText &text) { m_textView->setAttributedString(text); }
    // Referred to without being kept alive.
    void setDelegate(const std::weak_ptr<RWAbstractPlugin> &delegate) { m_delegate = delegate; }
    std::shared_ptr<RWAbstractPlugin> delegate() const { return m_delegate.lock(); }

    // Formatting of the selection, or of what is typed next when nothing is selected.
    void setBold(bool bold);
    void setItalic(bool italic);
    void setUnderline(bool underline);
    void setTextColor(const QColor &color);
    // Makes the selected paragraphs a list of the style, or plain paragraphs again when they
    // already are one.
    void toggleList(QTextListFormat::Style style);
    // 1 to 6 for headings, 0 for a plain paragraph.
    void setHeadingLevel(int level);
    // Links the selection (or inserts the link's name, else its address); an empty address
    // removes the link under the cursor or in the selection.
    void applyLink(const RWLink &link);

    // The host's link panel for the selection, for the plug-in the delegate names.
    void showLinkPanel();
    RWLinkPanel *linkPanel() const { return m_linkPanel; }
    // The colour panel for the selection's text colour.
    void showColorPanel();
    QColorDialog *colorPanel() const { return m_colorPanel; }

    QToolBar *toolBar() const { return m_toolBar; }
    QAction *boldAction() const { return m_bold; }
    QAction *italicAction() const { return m_italic; }
    QAction *underlineAction() const { return m_underline; }
    QAction *colorAction() const { return m_color; }
    QAction *linkAction() const { return m_link; }
    QAction *bulletListAction() const { return m_bulletList; }
    QAction *numberedListAction() const { return m_numberedList; }
    QComboBox *headingBox() const { return m_heading; }

signals:
    void attributedStringChanged();

private:
    void mergeFormat(const QTextCharFormat &format);
    void showFormatOfCursor();
    // The address of the link under the cursor, or of the selection's first link.
    QString linkAtCursor() const;
    QTextCursor linkExtent(QTextCursor cursor) const;

    RWStyledTextEditor *m_textView = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *m_bold = nullptr;
    QAction *m_italic = nullptr;
    QAction *m_underline = nullptr;
    QAction *m_color = nullptr;
    QAction *m_link = nullptr;
    QAction *m_bulletList = nullptr;
    QAction *m_numberedList = nullptr;
    QComboBox *m_heading = nullptr;
    QPointer<RWLinkPanel> m_linkPanel;
    QPointer<QColorDialog> m_colorPanel;
    std::weak_ptr<RWAbstractPlugin> m_delegate;
    // The open link panel's delegate (the panel refers to it without keeping it).
    std::shared_ptr<RWLinkPanelDelegate> m_linkDelegate;
};
