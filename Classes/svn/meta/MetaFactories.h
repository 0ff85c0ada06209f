#pragma once

// Fills the meta-game's row of the buff-name registry: "Tutorial".
void registerMetaFactories();
