#pragma once
#include <memory>

namespace foundation::loader {

class ProvidedAsset;

// The answer to a load: the asset (or, for an instantiation, the new copy) and the use the
// caller now holds and must end with ProvidedAsset::Release. A failure has neither.
template <class T>
class LoadResponse {
 public:
  LoadResponse() = default;
  LoadResponse(bool isSuccess, T* result, std::shared_ptr<ProvidedAsset> providedAsset)
      : _isSuccess(isSuccess), _result(result), _providedAsset(std::move(providedAsset)) {}

  static LoadResponse Failure() { return {}; }

  [[nodiscard]] bool IsSuccess() const { return _isSuccess; }
  [[nodiscard]] T* Result() const { return _result; }
  [[nodiscard]] const std::shared_ptr<ProvidedAsset>& ProvidedAssetHandle() const { return _providedAsset; }

 private:
  bool _isSuccess = false;
  T* _result = nullptr;
  std::shared_ptr<ProvidedAsset> _providedAsset;
};

}  // namespace foundation::loader
