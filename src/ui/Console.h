// The operations panel's log: every message of every operation is appended
// here as a paragraph. It is never cleared. Its context menu can copy the
// whole log or save it as a plain-text file, to be kept or attached to a
// question. The view follows new output while it is at the end; a user who
// scrolled up is shown a button that jumps to the new output.
#pragma once

#include <QTextEdit>

class QMenu;
class QPushButton;
class QTextDocumentFragment;

class Console : public QTextEdit {
    Q_OBJECT
  public:
    explicit Console(QWidget *parent = nullptr);

    // Appends `text` as a new paragraph at the end of the log (a view at the
    // end stays at the end), always as plain text: its file names are the
    // user's and may look like markup. Always in the log's own formats too:
    // where the user last clicked (a rule, say) never shapes later
    // paragraphs.
    void append(const QString &text);
    // Closes a report: a horizontal rule and an empty line.
    void append_separator();
    // Whether the view shows the end of the log.
    bool at_end() const;

    // The log as plain text, one line per line shown; a rule is a line of
    // dashes.
    QString plain_text() const;
    // The standard menu with Copy all and Save as... added; the caller owns it.
    QMenu *create_context_menu(const QPoint &position);

  public slots:
    void copy_all();
    // Asks for a file (through the operations' file-dialog seam) and writes
    // the log to it as UTF-8 text; says on the console where it went.
    void save_as();

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Shift+F10 opens the context menu as the Menu key does, for keyboards
    // that have none.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // Appends `fragment` as a new paragraph, as append() describes.
    void append_fragment(const QTextDocumentFragment &fragment);
    // Shown while there is output below the part in view.
    QPushButton *newOutputButton;
    void place_new_output_button();
};
