/*
 * Runs the report read while run() and the reader watch compete for ended_; whoever sets it first
 * decides between a stored outcome and not_answering().
 */
#include "InfoThread.h"

#include "reader_watch.h"

void InfoThread::run()
{
    ended_ = false;
    set_no_answer_handler([this] {
        if (!ended_.exchange(true))
            emit not_answering();
    });
    report = CartridgeReport();
    status = read_cartridge_report(&report);
    set_no_answer_handler(nullptr);
    if (ended_.exchange(true))
        outcome = Outcome::Dropped;
    else if (reader_not_answering())
        outcome = Outcome::NotAnswering;
    else
        outcome = Outcome::Reported;
}
