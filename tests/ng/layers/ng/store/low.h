#pragma once
// A header of the first stage.
