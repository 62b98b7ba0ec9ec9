// The shop's cart, kept in the browser's storage, and the product forms that fill it.
(function () {
    'use strict';
    var storageKey = 'vantory-cart';

    function cartBox() { return document.getElementById('vantory-cart'); }

    function moneyFormat() {
        var box = cartBox();
        try {
            return JSON.parse(box ? box.getAttribute('data-money') : '') || {};
        } catch (e) {
            return {};
        }
    }

    function formatPrice(amount) {
        var format = moneyFormat();
        var decimals = Math.max(0, parseInt(format.decimals, 10) || 0);
        var parts = Math.abs(amount).toFixed(decimals).split('.');
        var whole = parts[0].replace(/\B(?=(\d{3})+(?!\d))/g, format.thousands === undefined ? ',' : format.thousands);
        var text = (amount < 0 ? '-' : '') + whole + (parts[1] ? (format.point === undefined ? '.' : format.point) + parts[1] : '');
        if (!format.currency) { return text; }
        return format.position === 'before' ? format.currency + ' ' + text : text + ' ' + format.currency;
    }

    function number(text) {
        var value = parseFloat(text);
        return isFinite(value) ? value : 0;
    }

    function load() {
        try {
            var stored = JSON.parse(window.localStorage.getItem(storageKey));
            return (Array.isArray(stored) ? stored : []).filter(function (item) {
                return item && typeof item.name === 'string' && typeof item.key === 'string' && Array.isArray(item.options)
                    && typeof item.unit === 'number' && typeof item.quantity === 'number';
            });
        } catch (e) {
            return [];
        }
    }

    function save(items) {
        try {
            window.localStorage.setItem(storageKey, JSON.stringify(items));
        } catch (e) {
            // Storage refused (private mode, full): the cart lasts as long as the page.
        }
    }

    var items = load();

    function renderCart() {
        var count = items.reduce(function (sum, item) { return sum + item.quantity; }, 0);
        Array.prototype.forEach.call(document.querySelectorAll('.vantory-cart-count'), function (badge) {
            badge.textContent = String(count);
        });
        var box = cartBox();
        if (!box) { return; }
        var list = box.querySelector('.vantory-cart-lines');
        var total = 0;
        list.textContent = '';
        items.forEach(function (item, index) {
            var line = document.createElement('li');
            var remove = document.createElement('a');
            remove.className = 'uk-close';
            remove.href = '#';
            remove.setAttribute('aria-label', 'Remove');
            remove.setAttribute('data-index', String(index));
            line.appendChild(remove);
            var title = document.createElement('div');
            title.className = 'uk-text-bold uk-text-contrast';
            title.textContent = item.name;
            line.appendChild(title);
            item.options.forEach(function (option) {
                var detail = document.createElement('div');
                detail.className = 'uk-text-small';
                detail.textContent = option.name + ': ' + option.value;
                line.appendChild(detail);
            });
            var price = document.createElement('div');
            price.className = 'uk-text-contrast';
            price.textContent = item.quantity + ' × ' + formatPrice(item.unit);
            line.appendChild(price);
            list.appendChild(line);
            total += item.quantity * item.unit;
        });
        box.querySelector('.vantory-cart-empty').hidden = items.length > 0;
        var totalLine = box.querySelector('.vantory-cart-total');
        totalLine.hidden = items.length === 0;
        totalLine.querySelector('strong').textContent = formatPrice(total);
    }

    // A required group of check boxes needs one of them on; the browser checks the rest.
    function checkGroups(form) {
        Array.prototype.forEach.call(form.querySelectorAll('.vantory-option[data-required][data-type="checkbox"]'), function (row) {
            var boxes = row.querySelectorAll('input[type="checkbox"]');
            var chosen = Array.prototype.some.call(boxes, function (box) { return box.checked; });
            if (boxes.length) { boxes[0].setCustomValidity(chosen ? '' : 'Please choose at least one.'); }
        });
    }

    // The version, the chosen option values and their prices of one product form.
    function readForm(form) {
        var sku = form.elements.sku;
        var version = sku.tagName === 'SELECT' ? sku.options[sku.selectedIndex] : sku;
        var unit = number(version.getAttribute('data-price'));
        var name = form.getAttribute('data-name') || '';
        var versionName = version.getAttribute('data-version');
        if (versionName && versionName !== name) { name += ' – ' + versionName; }
        var options = [];
        Array.prototype.forEach.call(form.querySelectorAll('.vantory-option'), function (row) {
            var chosen = [];
            Array.prototype.forEach.call(row.querySelectorAll('input, select'), function (field) {
                if ((field.type === 'checkbox' || field.type === 'radio') && !field.checked) { return; }
                if (field.value === '') { return; }
                if (field.tagName === 'SELECT') {
                    var picked = field.options[field.selectedIndex];
                    unit += number(picked.getAttribute('data-price'));
                    chosen.push(picked.value);
                } else if (field.type === 'number') {
                    unit += number(field.getAttribute('data-multiplier')) * number(field.value);
                    chosen.push(field.value);
                } else if (field.type === 'checkbox' && !field.hasAttribute('data-price')) {
                    chosen.push('✓');
                } else {
                    unit += number(field.getAttribute('data-price'));
                    chosen.push(field.value);
                }
            });
            if (chosen.length) {
                options.push({ id: row.getAttribute('data-option'), name: row.getAttribute('data-option-name'), value: chosen.join(', ') });
            }
        });
        return { product: form.getAttribute('data-product'), sku: sku.value, name: name, unit: unit, options: options };
    }

    function showPrice(form) {
        var price = form.querySelector('.vantory-price');
        if (price) { price.textContent = formatPrice(readForm(form).unit); }
    }

    function addToCart(form) {
        var line = readForm(form);
        var key = line.sku + '|' + JSON.stringify(line.options);
        var same = items.filter(function (item) { return item.key === key; })[0];
        if (same) {
            same.quantity += 1;
        } else {
            line.key = key;
            line.quantity = 1;
            items.push(line);
        }
        save(items);
        renderCart();
        if (window.UIkit && UIkit.offcanvas) { UIkit.offcanvas.show('#vantory-cart'); }
    }

    function isProductForm(node) {
        return node && node.classList && node.classList.contains('vantory-add');
    }

    document.addEventListener('change', function (event) {
        var form = event.target.form;
        if (isProductForm(form)) { checkGroups(form); showPrice(form); }
    });
    document.addEventListener('input', function (event) {
        var form = event.target.form;
        if (isProductForm(form)) { showPrice(form); }
    });
    document.addEventListener('submit', function (event) {
        if (!isProductForm(event.target)) { return; }
        event.preventDefault();
        checkGroups(event.target);
        if (event.target.reportValidity()) { addToCart(event.target); }
    });
    document.addEventListener('click', function (event) {
        var remove = event.target.closest ? event.target.closest('.vantory-cart-lines .uk-close') : null;
        if (!remove) { return; }
        event.preventDefault();
        items.splice(parseInt(remove.getAttribute('data-index'), 10), 1);
        save(items);
        renderCart();
    });

    function start() {
        Array.prototype.forEach.call(document.querySelectorAll('form.vantory-add'), function (form) {
            checkGroups(form);
            if (form.querySelector('.vantory-option')) { showPrice(form); }
        });
        renderCart();
    }
    if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', start);
    } else {
        start();
    }
})();
