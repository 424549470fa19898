#include "cli/terminal_question.h"

#include "cli/console_output.h"
#include "cli/terminal_input.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

#include <memory>
#include <thread>

QString TerminalQuestion::ask(const QString &text, const QString &prompt)
{
    print_text(stderr, text + QLatin1Char('\n') + prompt);
    QEventLoop loop;
    loop_ = &loop;
    // Null until a line is read.
    auto answer = std::make_shared<QString>();
    // The line is read on a thread of its own, which a question stopped
    // before the user answers leaves behind, waiting, until the program ends.
    std::thread([waiting = QPointer<QEventLoop>(&loop), answer] {
        std::string line;
        const bool read = read_input_line(&line);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiting, answer, read, line = QString::fromLocal8Bit(line.c_str())] {
                if (!waiting)
                    return;
                if (read)
                    *answer = line.isNull() ? QStringLiteral("") : line;
                waiting->quit();
            },
            Qt::QueuedConnection);
    }).detach();
    loop.exec();
    loop_ = nullptr;
    // A question cut short by Ctrl-C ends its line.
    if (answer->isNull())
        print_text(stderr, QStringLiteral("\n"));
    return answer->trimmed().toLower();
}

void TerminalQuestion::stop()
{
    if (loop_)
        loop_->quit();
}
