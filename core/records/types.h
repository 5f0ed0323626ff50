#pragma once

namespace core::records {

// The saved records load through the local data store, not the type registry; this registers
// what their defaults read (catalogue, economy and race series assets). Safe to call twice.
void RegisterRecordsTypes();

}  // namespace core::records
