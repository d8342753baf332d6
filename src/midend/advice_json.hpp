#pragma once

#include <optional>
#include <string>
#include <vector>

#include "advisor/advisor.hpp"

namespace conquest {

// The advisor's figures as JSON text, for a front end whose advisor works apart from its game (the
// page's worker): each candidate's label, whether it is the default policy's, its wins and
// playouts; a rating's wins and playouts. Read back, the chances are computed again from the
// counts, so both sides word the same figures.
std::string estimatesJson(const std::vector<advisor::Estimate>& estimates);
std::optional<std::vector<advisor::Estimate>> estimatesFromJson(const std::string& text);
// A rating with the seed as a link types it ("seed", omitted when empty).
std::string chanceJson(const advisor::Chance& chance, const std::string& link = {});
std::optional<advisor::Chance> chanceFromJson(const std::string& text);
std::string linkFromJson(const std::string& text);

// The seed of the day: the same for everyone on a date (the year, month and day of the calendar),
// from 0 to 99999, a number the seed question takes as typed.
int seedOfTheDay(int year, int month, int day);

}  // namespace conquest
