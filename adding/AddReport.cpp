// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "adding/AddReport.h"

#include <unordered_map>

namespace kmfm {

namespace {

std::string Count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

TAddedRows LocateAdded(const std::vector<std::string>& added, std::size_t rows,
                       const std::function<std::string_view(std::size_t)>& nameAt)
{
    TAddedRows placed;
    if (added.empty())
        return placed;
    std::unordered_map<std::string_view, int> rowOf;
    rowOf.reserve(added.size());
    for (const std::string& name : added)
        rowOf.emplace(name, -1);
    for (std::size_t row = 0; row < rows; ++row) {
        const auto found = rowOf.find(nameAt(row));
        if (found != rowOf.end() && found->second < 0)
            found->second = static_cast<int>(row);
    }
    for (const std::string& name : added) {
        const int row = rowOf.at(name);
        if (row < 0)
            placed.Hidden.push_back(name);
        else if (placed.First < 0)
            placed.First = row;
    }
    return placed;
}

TAddReport ReportAddition(const TAddResult& result, const std::vector<std::string>& hidden)
{
    TAddReport report;
    const std::size_t there = static_cast<std::size_t>(result.AlreadyThere);
    report.Warning = !result.Skipped.empty() || !result.Stopped.empty() || !result.NotFlushed.empty();
    report.Needed = report.Warning || result.Cancelled || there > 0 || !hidden.empty();
    if (!report.Needed)
        return report;

    std::string& text = report.Summary;
    if (!result.Stopped.empty())
        text += result.Stopped + ": " + Count(static_cast<std::size_t>(result.NotAdded), "file was", "files were") +
                " not added.\n";
    if (result.Cancelled)
        text += "Adding was cancelled; the files added before stay.\n";
    text += result.Added.empty() ? std::string{"No file was added"}
                                 : Count(result.Added.size(), "file", "files") + " added";
    if (there > 0)
        text += (result.Added.empty() ? "; " : ", ") + Count(there, "was", "were") + " already there";
    text += ".";
    if (!result.NotFlushed.empty())
        text += "\nThe mission directory could not be written to the disk (" + result.NotFlushed +
                "): the files added may be lost if the power fails.";

    bool cut = false;
    if (!hidden.empty()) {
        text += "\n\nAdded, but not shown with the current file kind and filter:";
        for (std::size_t i = 0; i < hidden.size() && i < AddReportListed; ++i)
            text += "\n" + hidden[i];
        if (hidden.size() > AddReportListed) {
            text += "\nand " + std::to_string(hidden.size() - AddReportListed) + " more";
            cut = true;
        }
    }
    if (!result.Skipped.empty()) {
        text += "\n\n" + Count(result.Skipped.size(), "file", "files") + " skipped:";
        for (std::size_t i = 0; i < result.Skipped.size() && i < AddReportListed; ++i)
            text += "\n" + result.Skipped[i].Name + ": " + result.Skipped[i].Reason;
        if (result.Skipped.size() > AddReportListed) {
            text += "\nand " + std::to_string(result.Skipped.size() - AddReportListed) + " more";
            cut = true;
        }
    }
    if (cut) {
        std::string& details = report.Details;
        for (const std::string& name : hidden)
            details += "Added, not shown: " + name + "\n";
        for (const TAddSkip& skip : result.Skipped)
            details += "Skipped: " + skip.Name + ": " + skip.Reason + "\n";
    }
    return report;
}

} // namespace kmfm
