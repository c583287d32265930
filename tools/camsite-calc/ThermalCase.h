#ifndef THERMALCASE_H
#define THERMALCASE_H

#include "CalculationCase.h"
#include "ipcInfo.h"

#include <array>
#include <string>

// A thermal case: the input fields of ipcInfo plus "model", filled from the
// catalogue, run through ThermalRangeCalculator.
class ThermalCase : public CalculationCase
{
public:
    ThermalCase();

    const std::vector<FieldInfo> &inputs() const override;
    const std::vector<FieldInfo> &outputs() const override;
    void reset() override;
    bool set(int input, const InputValue &value, std::string *problem) override;
    void evaluate() override;
    const OutputValue *results() const override { return m_results.data(); }

    struct CatalogueModel
    {
        std::string name;
        int resolutionWidth;
        int resolutionHeight;
        double focalLength;
        double horizontalFov;
        double verticalFov;
        double specValue;
    };
    static const std::vector<CatalogueModel> &catalogue();

private:
    ipcInfo m_info;
    unsigned m_given = 0; // bit per input index
    const CatalogueModel *m_model = nullptr;
    std::array<OutputValue, 8> m_results;
};

#endif // THERMALCASE_H
