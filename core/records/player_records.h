#pragma once

namespace core::records {

// Loads the player's five records, so that a first run stores each with its defaults and reports
// the user properties those defaults set ("current_currency" "0"), whether or not a screen asks
// for the record in that run. The start-up calls it once the analytics and feature flags exist.
void LoadPlayerRecords();

}  // namespace core::records
