<?php
// What the option records of the catalogue and the option sets ask of their form controls.
declare(strict_types=1);

/** A published flag: a boolean, a number or the text of a number. */
function vt_flag($value): bool
{
    if (is_bool($value)) {
        return $value;
    }
    return is_numeric($value) && (float) $value != 0.0;
}

/** A calendar date written yyyy-mm-dd, or null. */
function vt_iso_date($value): ?string
{
    if (!is_string($value) || preg_match('/^(\d{4})-(\d{2})-(\d{2})$/', $value, $parts) !== 1) {
        return null;
    }
    return checkdate((int) $parts[2], (int) $parts[3], (int) $parts[1]) ? $value : null;
}

/**
 * One date limit ("minDate" or "maxDate") of an option. The catalogue publishes the date next to
 * its flag whatever the flag says; an option set publishes it only when the flag is on.
 */
function vt_option_date_limit(array $option, string $key): ?string
{
    $flag = $key . 'Enabled';
    if (array_key_exists($flag, $option) && !vt_flag($option[$flag])) {
        return null;
    }
    return vt_iso_date($option[$key] ?? null);
}

function vt_option_number($value): ?int
{
    return is_numeric($value) ? (int) $value : null;
}

/**
 * The control of one option record, or null when the buyer has nothing to choose (a list option
 * without values). Keys: id, field, name, type (checkbox, select, radio, number, date or text),
 * required, min, max, minDate, maxDate, multiplier, values (id, value, price).
 */
function vt_option_control(array $option): ?array
{
    $id = (int) ($option['ID'] ?? 0);
    $values = [];
    foreach (is_array($option['values'] ?? null) ? $option['values'] : [] as $value) {
        if (is_array($value)) {
            $values[] = [
                'id' => (int) ($value['ID'] ?? 0),
                'value' => (string) ($value['value'] ?? ''),
                'price' => is_numeric($value['price'] ?? null) ? (float) $value['price'] : 0.0,
            ];
        }
    }
    $type = (string) ($option['type'] ?? 'checkbox');
    if (!in_array($type, ['checkbox', 'select', 'radio', 'number', 'date'], true)) {
        $type = 'text';
    }
    if (($type === 'select' || $type === 'radio') && $values === []) {
        return null;
    }
    $control = [
        'id' => $id,
        'field' => 'option-' . $id,
        'name' => (string) ($option['name'] ?? ''),
        'type' => $type,
        'required' => vt_flag($option['required'] ?? 0),
        'min' => null,
        'max' => null,
        'minDate' => null,
        'maxDate' => null,
        'multiplier' => 0.0,
        'values' => $values,
    ];
    if ($type === 'number') {
        $control['min'] = vt_option_number($option['min'] ?? null);
        $control['max'] = vt_option_number($option['max'] ?? null);
        $control['multiplier'] = is_numeric($option['multiplier'] ?? null) ? (float) $option['multiplier'] : 0.0;
    } elseif ($type === 'date') {
        $control['minDate'] = vt_option_date_limit($option, 'minDate');
        $control['maxDate'] = vt_option_date_limit($option, 'maxDate');
    }
    return $control;
}

/** The controls of a list of option records, in order, leaving out those with nothing to choose. */
function vt_option_controls($options): array
{
    $controls = [];
    foreach (is_array($options) ? $options : [] as $option) {
        $control = is_array($option) ? vt_option_control($option) : null;
        if ($control !== null) {
            $controls[] = $control;
        }
    }
    return $controls;
}

/** The published option sets of cart.json, each with its name and its options' controls. */
function vt_option_sets(): array
{
    $cart = vt_load_json('cart') ?? [];
    $sets = [];
    foreach (is_array($cart['optionSets'] ?? null) ? $cart['optionSets'] : [] as $set) {
        if (!is_array($set)) {
            continue;
        }
        $controls = vt_option_controls($set['options'] ?? []);
        if ($controls !== []) {
            $sets[] = ['name' => (string) ($set['name'] ?? ''), 'controls' => $controls];
        }
    }
    return $sets;
}

/** Whether any of the controls must be filled in before the product goes into the cart. */
function vt_controls_require_input(array $controls): bool
{
    foreach ($controls as $control) {
        if ($control['required']) {
            return true;
        }
    }
    return false;
}
