#include "batch_command.h"

#include "destinations.h"
#include "progress_line.h"
#include "quoted_name.h"
#include "report.h"
#include "signal_cleanup.h"
#include "system.h"

#include "conversion/errors.h"
#include "conversion/file_facts.h"
#include "conversion/file_names.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace zrlcli {

namespace {

constexpr std::string_view kKnownSuffixes[] = {".zrl2", ".xml"};

// Whether name ends with suffix, letters in either case: UP.ZRL2 is a
// record as up.zrl2 is.
bool EndsWithInAnyCase(std::string_view name, std::string_view suffix)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

// DIR/NAME followed by suffix, NAME being the file name of input without a
// .zrl2 or .xml suffix in any case.
std::string ResultPath(const std::string& input, const std::string& folder, std::string_view suffix)
{
    std::string path = input;
    while (path.size() > 1 && zrl::IsPathSeparator(path.back()))
        path.pop_back();
    const std::string fileName = zrl::NameOf(path);
    std::string_view name = fileName;
    for (std::string_view known : kKnownSuffixes) {
        if (name.size() > known.size() && EndsWithInAnyCase(name, known)) {
            name.remove_suffix(known.size());
            break;
        }
    }
    const bool separated = !folder.empty() && zrl::IsPathSeparator(folder.back());
    return folder + (separated ? "" : "/") + std::string(name) + std::string(suffix);
}

std::vector<Arguments> RecordsOf(const BatchArguments& batch)
{
    std::vector<Arguments> records;
    for (const std::string& input : batch.inputs) {
        Arguments record{input, ResultPath(input, batch.outputFolder, ".zrl1"), std::nullopt};
        if (batch.pairsFolder)
            record.pairs = ResultPath(input, *batch.pairsFolder, ".pairs");
        records.push_back(std::move(record));
    }
    return records;
}

// The lines for standard error that refuse the batch before it starts: a
// folder that is none, two records that would write one file, a record
// that would write over an INPUT. Empty when the batch may run.
std::vector<std::string> Refusals(const BatchArguments& batch, const std::vector<Arguments>& records)
{
    std::vector<std::string> refusals;
    for (const std::optional<std::string>& folder : {std::optional(batch.outputFolder), batch.pairsFolder}) {
        if (!folder)
            continue;
        const std::optional<zrl::FileFacts> facts = zrl::FactsOf(*folder);
        const int error = !facts ? errno : facts->kind == zrl::FileFacts::Kind::Folder ? 0 : ENOTDIR;
        if (error != 0)
            refusals.push_back("Cannot use folder " + QuotedName(*folder) + ": " + zrl::SystemReason(error));
    }
    if (!refusals.empty())
        return refusals;

    std::map<FileIdentity, const Arguments*> inputs;
    for (const Arguments& record : records)
        if (const FileIdentity input = IdentityOf(record.input); input.exists)
            inputs.emplace(input, &record);
    std::map<FileIdentity, const Arguments*> written;
    for (const Arguments& record : records) {
        for (const std::optional<std::string>& result : {std::optional(record.output), record.pairs}) {
            if (!result)
                continue;
            const FileIdentity identity = IdentityOf(*result);
            if (identity.exists && !identity.regular)
                continue; // a device takes what every record writes
            if (const auto input = inputs.find(identity); input != inputs.end())
                refusals.push_back("not writing over " + QuotedName(*result) + ", the result of " +
                                   QuotedName(record.input) + ": it is the INPUT " + QuotedName(input->second->input));
            if (const auto [other, added] = written.emplace(identity, &record); !added)
                refusals.push_back(QuotedName(other->second->input) + " and " + QuotedName(record.input) +
                                   " would both be written to " + QuotedName(*result));
        }
    }
    return refusals;
}

// The records converted by a pool of threads, their outcomes handed to the
// main thread in any order, which reports them in the order of the inputs.
// The pool never fails a record by its own size: when files cannot be opened
// for too many open, fewer records convert side by side, down to one; when
// no thread can be started, the main thread converts them all.
class Batch {
public:
    Batch(const std::vector<Arguments>& records, zrl::TemporaryFileWatch& watch)
        : records_(records), watch_(watch), outcomes_(records.size())
    {
    }

    ExitStatus Run()
    {
        // The threads take no signals; the main thread takes them only while
        // it waits or converts, holding nothing a save needs.
        const HandledSignalsMask blocked(true);
        ShareOneHeap();
        // Four threads a core: a record's save waits for the disk to take
        // it, longer than converting the next takes, while others convert
        // (a batch of small records: 0.39 s with two threads a core, 0.33 s
        // with four). Each thread saves at most two files at a time.
        const std::size_t threads = std::min({4 * Cores(), records_.size(), kTemporaryFileSlots / 2});
        std::vector<std::jthread> workers;
        try {
            while (workers.size() < threads)
                workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads do the same work (under ulimit -u, say).
        }
        {
            const std::lock_guard lock(mutex_);
            besideEachOther_ = workers.size();
        }
        mayConvert_.notify_all();
        return ReportInOrder(workers.empty());
    }

private:
    void Work()
    {
        for (std::size_t i = next_++; i < records_.size(); i = next_++) {
            Outcome outcome = ConvertBesideOthers(i);
            bool last = false;
            {
                const std::lock_guard lock(mutex_);
                failed_ += outcome.status == kConverted ? 0 : 1;
                outcomes_[i] = std::move(outcome);
                last = ++done_ == records_.size();
            }
            // The main thread looks at the outcomes at every tick of the
            // progress line anyway; woken for each record, it would take a
            // core from the conversions a thousand times a second.
            if (last)
                finished_.notify_one();
        }
    }

    // Converts record i once fewer than besideEachOther_ records convert. A
    // record that finds too many files open is tried again with one record
    // fewer beside it; one that does so with none beside it is left to be
    // converted alone once the others are done.
    Outcome ConvertBesideOthers(std::size_t i)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            mayConvert_.wait(lock, [this] { return converting_ < besideEachOther_; });
            ++converting_;
            lock.unlock();
            Outcome outcome = ConvertRecordFile(records_[i], watch_);
            lock.lock();
            --converting_;
            mayConvert_.notify_all();
            if (!outcome.outOfDescriptors || besideEachOther_ == 1)
                return outcome;
            --besideEachOther_;
        }
    }

    // Reports every outcome in the order of the records; converts each
    // record itself when there are no threads to.
    ExitStatus ReportInOrder(bool convertHere)
    {
        ProgressLine progress(records_.size());
        ExitStatus worst = kConverted;
        std::unique_lock lock(mutex_);
        for (std::size_t i = 0; i < outcomes_.size(); ++i) {
            std::optional<Outcome>& outcome = outcomes_[i];
            if (convertHere) {
                outcome = ConvertOnThisThread(i, lock);
                if (outcome->status != kConverted)
                    ++failed_;
                ++done_;
                progress.Update(done_, failed_);
            } else {
                Wait(lock, progress, [&] { return outcome.has_value(); });
                if (outcome->outOfMemory || outcome->outOfDescriptors)
                    ConvertAlone(i, lock, progress);
            }
            worst = std::max(worst, outcome->status);
            if (outcome->status != kConverted) {
                // Among many records, a report that names none says which.
                if (outcome->anonymous)
                    outcome->report = QuotedName(records_[i].input) + ": " + outcome->report;
                const std::string message = Message(*outcome, false);
                lock.unlock();
                progress.Clear();
                Report(message);
                lock.lock();
            }
        }
        progress.Clear();
        return worst;
    }

    // Waits, the progress line kept up to date and signals taken meanwhile,
    // until done() holds.
    template <class Done>
    void Wait(std::unique_lock<std::mutex>& lock, ProgressLine& progress, Done done)
    {
        while (!done()) {
            {
                const HandledSignalsMask waiting(false);
                finished_.wait_for(lock, std::chrono::milliseconds(100));
            }
            const std::size_t doneCount = done_;
            const std::size_t failed = failed_;
            lock.unlock();
            progress.Update(doneCount, failed);
            lock.lock();
        }
    }

    // A record that ran out of memory or of file descriptors beside others is
    // converted again once the others are done, with all of both to itself.
    void ConvertAlone(std::size_t i, std::unique_lock<std::mutex>& lock, ProgressLine& progress)
    {
        Wait(lock, progress, [&] { return done_ == records_.size(); });
        Outcome outcome = ConvertOnThisThread(i, lock);
        if (outcome.status == kConverted)
            --failed_;
        outcomes_[i] = std::move(outcome);
    }

    // Converts record i on the main thread, signals taken meanwhile.
    Outcome ConvertOnThisThread(std::size_t i, std::unique_lock<std::mutex>& lock)
    {
        lock.unlock();
        Outcome outcome;
        {
            const HandledSignalsMask signalsTaken(false);
            outcome = ConvertRecordFile(records_[i], watch_);
        }
        lock.lock();
        return outcome;
    }

    const std::vector<Arguments>& records_;
    zrl::TemporaryFileWatch& watch_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable finished_;
    std::condition_variable mayConvert_;
    std::vector<std::optional<Outcome>> outcomes_;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    std::size_t converting_ = 0;
    std::size_t besideEachOther_ = 0; // how many records may convert at once
};

} // namespace

ExitStatus RunBatch(const BatchArguments& arguments, zrl::TemporaryFileWatch& watch)
{
    const std::vector<Arguments> records = RecordsOf(arguments);
    const std::vector<std::string> refusals = Refusals(arguments, records);
    for (const std::string& refusal : refusals)
        Report(refusal);
    if (!refusals.empty())
        return kFailed;
    return Batch(records, watch).Run();
}

} // namespace zrlcli
