<?php /** @var array $control one entry of vt_option_controls() */
$fieldId = 'vantory-' . $control['field'];
$required = $control['required'] ? ' required' : '';
$mark = $control['required'] ? ' <span class="uk-text-danger" aria-hidden="true">*</span>' : '';
$valueLabel = function (array $value): string {
    return $value['price'] != 0.0
        ? $value['value'] . ' (' . ($value['price'] > 0 ? '+' : '') . vt_price($value['price']) . ')'
        : $value['value'];
};
$type = $control['type'];
$group = ($type === 'radio' || ($type === 'checkbox' && $control['values'] !== []));
?>
<div class="uk-form-row vantory-option" data-option="<?php echo $control['id']; ?>" data-option-name="<?php echo vt_h($control['name']); ?>" data-type="<?php echo vt_h($type); ?>"<?php echo $group && $control['required'] ? ' data-required="1"' : ''; ?>>
<?php if ($type === 'checkbox' && $control['values'] === []) { ?>
    <div class="uk-form-controls">
        <label><input type="checkbox" id="<?php echo vt_h($fieldId); ?>" name="<?php echo vt_h($control['field']); ?>" value="1"<?php echo $required; ?>> <?php echo vt_h($control['name']); ?></label><?php echo $mark; ?>
    </div>
<?php } elseif ($group) { ?>
    <span class="uk-form-label"><?php echo vt_h($control['name']); ?><?php echo $mark; ?></span>
    <div class="uk-form-controls">
    <?php foreach ($control['values'] as $value) {
        $valueId = $fieldId . '-' . $value['id']; ?>
        <label class="uk-display-block"><input type="<?php echo $type === 'radio' ? 'radio' : 'checkbox'; ?>" id="<?php echo vt_h($valueId); ?>" name="<?php echo vt_h($control['field'] . ($type === 'radio' ? '' : '[]')); ?>" value="<?php echo vt_h($value['value']); ?>" data-price="<?php echo vt_h((string) $value['price']); ?>"<?php echo $type === 'radio' ? $required : ''; ?>> <?php echo vt_h($valueLabel($value)); ?></label>
    <?php } ?>
    </div>
<?php } else { ?>
    <label class="uk-form-label" for="<?php echo vt_h($fieldId); ?>"><?php echo vt_h($control['name']); ?><?php echo $mark; ?></label>
    <div class="uk-form-controls">
    <?php if ($type === 'select') { ?>
        <select id="<?php echo vt_h($fieldId); ?>" name="<?php echo vt_h($control['field']); ?>" class="uk-form-width-large"<?php echo $required; ?>>
            <?php if ($control['required']) { ?>
            <option value="">–</option>
            <?php } ?>
            <?php foreach ($control['values'] as $value) { ?>
            <option value="<?php echo vt_h($value['value']); ?>" data-price="<?php echo vt_h((string) $value['price']); ?>"><?php echo vt_h($valueLabel($value)); ?></option>
            <?php } ?>
        </select>
    <?php } elseif ($type === 'number') { ?>
        <input type="number" id="<?php echo vt_h($fieldId); ?>" name="<?php echo vt_h($control['field']); ?>" step="1"<?php
            echo $control['min'] !== null ? ' min="' . $control['min'] . '"' : '';
            echo $control['max'] !== null ? ' max="' . $control['max'] . '"' : ''; ?> data-multiplier="<?php echo vt_h((string) $control['multiplier']); ?>"<?php echo $required; ?>>
    <?php } elseif ($type === 'date') { ?>
        <input type="date" id="<?php echo vt_h($fieldId); ?>" name="<?php echo vt_h($control['field']); ?>"<?php
            echo $control['minDate'] !== null ? ' min="' . vt_h($control['minDate']) . '"' : '';
            echo $control['maxDate'] !== null ? ' max="' . vt_h($control['maxDate']) . '"' : ''; ?><?php echo $required; ?>>
    <?php } else { ?>
        <input type="text" id="<?php echo vt_h($fieldId); ?>" name="<?php echo vt_h($control['field']); ?>" class="uk-form-width-large"<?php echo $required; ?>>
    <?php } ?>
    </div>
<?php } ?>
</div>
