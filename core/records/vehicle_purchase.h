#pragma once
#include <string>

namespace core::records {

enum class VehiclePurchaseResult { Bought, NotEnoughCoins, AlreadyOwned, UnknownVehicle, NotSaved };

// Buys a catalogue car for `price` coins: the coins and the car are written with one save of the
// player's store, so a crash never leaves the coins spent without the car or the car without the
// coins. Refused purchases change nothing; a save that fails is undone in memory (logged), so the
// next save cannot write half of it either. Raises UserData's OnDataUpdated after a purchase.
VehiclePurchaseResult TryBuyVehicle(const std::string& vehicleId, int price);

}  // namespace core::records
