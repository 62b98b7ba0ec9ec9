// A small cart kept in the browser's storage until the check-out.
(function () {
    'use strict';
    var key = 'vantory-cart';
    function load() {
        try { return JSON.parse(localStorage.getItem(key)) || []; } catch (e) { return []; }
    }
    function save(items) { localStorage.setItem(key, JSON.stringify(items)); }
    function render() {
        var box = document.querySelector('.vantory-cart');
        if (!box) { return; }
        var items = load();
        box.textContent = items.length ? items.length + ' item(s) in the cart' : '';
    }
    document.addEventListener('submit', function (event) {
        var form = event.target;
        if (!form.classList || !form.classList.contains('vantory-add')) { return; }
        event.preventDefault();
        var items = load();
        items.push({ product: form.dataset.product, sku: form.elements.sku ? form.elements.sku.value : '' });
        save(items);
        render();
    });
    document.addEventListener('DOMContentLoaded', render);
})();
